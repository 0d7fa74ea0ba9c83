#include "client/ui/ui_event_listener.h"
#include "platform/world/type_registry.h"

namespace {

/// A click hides its object and shows the next. Like a real screen, it listens from its first
/// frame.
class PageTurner final : public platform::Component {
 public:
  static void Describe(platform::Type& type) { type.Field("next", &PageTurner::next_); }

 private:
  void OnStart() override {
    QVLib::UI::UIEventListener::Get(Owner())->OnClick = [next = next_](const auto& page,
                                                                       const auto&) {
      page->SetActive(false);
      next->SetActive(true);
    };
  }

  platform::Ref<platform::SceneObject> next_;
};

const platform::Registration<PageTurner> kPageTurner("PageTurner");

}  // namespace
