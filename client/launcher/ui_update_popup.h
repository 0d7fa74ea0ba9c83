#pragma once

#include <string>
#include <string_view>

#include "client/update/updating_event_args.h"
#include "platform/stage/animation_tracks.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace ZR {

/// The update screen. It shows what the pipeline reports, takes the player's go-ahead, and hands
/// over to the game once, when both the update and the opening animation are over.
///
/// It finds its parts below its own object by name. One that is missing is an error line and is not
/// shown; without the prompt's button nobody can agree to a large download on carrier data.
///
/// Template fields: "AndroidStoreUrl" and "IosStoreUrl".
class UIUpdatePopup final : public platform::Component {
 public:
  enum class JsonType { MainJson, HotupdateJson };

  static void Describe(platform::Type& type);

  /// The `T` on the object at `path` below `root`; null when either is missing.
  template <class T>
  static platform::Ref<T> FindComponent(const platform::Ref<platform::SceneObject>& root,
                                        std::string_view path) {
    const auto found = root ? root->Transform()->Find(path) : nullptr;
    return found ? found->Owner()->template GetComponent<T>() : nullptr;
  }

  /// Bytes as "12.50KB" or "1.25MB".
  static std::string GetSizeDisplayString(float size);

  /// Shows the loading of the configuration, of which each type is one half. No event leads here.
  void UpdateLoadingJsonProgress(const UpdatingEventArgs& args, JsonType type);

  /// The application's pages in the stores. Every platform but Android opens the second.
  std::string AndroidStoreUrl;
  std::string IosStoreUrl;

 private:
  using ObjectRef = platform::Ref<platform::SceneObject>;
  using Text = platform::Ref<platform::Text>;
  using Image = platform::Ref<platform::Image>;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  template <class T>
  void FindPart(platform::Ref<T>& part, std::string_view path);

  void PlayOpening();
  void OnAnimationComplete(const std::string& name);
  void ShowLogo();
  void OpenStorePage();

  void OnUpdateEvent(const UpdatingEventArgs& args);
  void GetUpdateInfo(uint64_t totalSize, const std::string& newVersion);
  void ShowDownloadStart(uint64_t totalSize);
  void ShowProgress(float fraction, std::string sizeText, const std::string& descriptionKey);

  ObjectRef _checkPanel;
  Text _content;
  ObjectRef _updateBtn;
  Text _curVersion;
  platform::Ref<platform::AnimationTracks> _mainAnimation;
  Image _majiaMainImage;
  ObjectRef _pVersionUnMatch;
  ObjectRef _versionUnMatchConfirmBtn;
  Text _versionUnMatchText;
  ObjectRef _errorPage;
  ObjectRef _errorConfirmBtn;
  Text _errorContent;
  Image _logo;
  ObjectRef _loadingProgressBar;
  Image _loadingFillImage;
  Text _loadingFillText;
  Text _loadingSizeText;
  Text _loadingDesText;
  Text _loadConfigText;

  bool _canJump = false;
  bool _updateOver = false;
  // Set by the hand-over and by a failure: either way none may follow.
  bool _jumpBarred = false;
};

}  // namespace ZR
