#include "client/resource/resource_manager.h"
#include "client/ui/ui_tween_animation.h"
#include "platform/ui/image.h"
#include "platform/world/type_registry.h"

namespace sample {
namespace {

using platform::Ref;

/// Shows a picture that is in neither the application nor the update. Asking for it is all that the
/// game does: the client fetches its bundle when that is missing.
class Postcard final : public platform::Component {
 public:
  static void Describe(platform::Type& type) {
    type.Field("path", &Postcard::path_)
        .Field("picture", &Postcard::picture_)
        .Field("caption", &Postcard::caption_);
  }

 private:
  void OnStart() override {
    ResourceManager::Instance().LoadResourceAsync(
        path_, platform::AssetType::Of<platform::Sprite>(), ELoadRequestPrior::High,
        [self = Ref(this)](const std::shared_ptr<ResourceItem>& item, const std::any&) {
          if (self && item->RawObj) self->Show(item->RawObj.As<platform::Sprite>());
          // The image keeps the sprite alive by itself.
          ResourceManager::Instance().ReleaseResource(item);
        });
  }

  void Show(const Ref<platform::Sprite>& sprite) {
    picture_->SetSprite(sprite);
    picture_->Owner()->SetActive(true);
    picture_->Owner()->GetComponent<QVLib::UITweenAnimation>()->PlayTween(
        false, [caption = caption_] { caption->SetActive(true); });
  }

  std::string path_;
  Ref<platform::Image> picture_;
  Ref<platform::SceneObject> caption_;
};

const platform::Registration<Postcard> kPostcard("Postcard");

}  // namespace
}  // namespace sample
