/*
 * Turns the update manager's events into what the player sees, and decides when the game may
 * start. OnCreate finds the parts and subscribes, OnUpdateEvent switches panels, texts and the
 * progress bar, and OnFrame polls three flags. The hand-over needs _canJump from the opening and
 * _updateOver from the events, in either order, while _jumpBarred is still false. A download
 * starts by itself or after a click on the prompt, as GetUpdateInfo decides.
 */
#include "client/launcher/ui_update_popup.h"

#include <fmt/core.h>

#include "client/core/coroutine_manager.h"
#include "client/core/data_log_main.h"
#include "client/resource/resource_manager.h"
#include "client/settings/localization_helper.h"
#include "client/ui/ui_event_listener.h"
#include "client/update/update_manager.h"
#include "platform/device/application.h"
#include "platform/device/console.h"
#include "platform/device/device.h"
#include "platform/world/type_registry.h"

namespace ZR {
namespace {

using platform::FormatNumber;
using platform::Ref;
using platform::SceneObject;
using QVLib::LocalizationHelper;

const platform::Registration<UIUpdatePopup> kUIUpdatePopup("UIUpdatePopup");

// A key for LocalizationHelper, like the four below, not a text to show. This one is formatted
// with two values: the new version and the size in megabytes.
constexpr const char* kPromptText = "Local_Pre_4";
constexpr const char* kUnzippingText = "Local_Pre_9";
constexpr const char* kOutdatedText = "Local_Pre_14";
constexpr const char* kDownloadingText = "Local_Pre_15";
constexpr const char* kLoadingConfigText = "Local_Pre_16";

// From this size on, a download off the local network waits for the player's consent.
constexpr float kPromptKilobytes = 10240;

// These pass over a part that the canvas lacks.

void SetVisible(const Ref<SceneObject>& part, bool visible) {
  if (part) part->SetActive(visible);
}

// Switches the whole object that carries the component, and so whatever else sits on it.
void SetVisible(const Ref<platform::Component>& part, bool visible) {
  if (part) part->Owner()->SetActive(visible);
}

void SetText(const Ref<platform::Text>& part, std::string text) {
  if (part) part->SetContent(std::move(text));
}

// Assigns the handler instead of adding one, so a second call for the same part replaces the first
// action.
void SetClick(const Ref<SceneObject>& part, platform::Delegate<void()> action) {
  if (!part) return;
  QVLib::UI::UIEventListener::Get(part)->OnClick = [action](const auto&, const auto&) { action(); };
}

// From 0 to 1: 30 of 120 gives 0.25, and 130 of 120 is capped at 1. An unknown total of 0 gives 0
// instead of a division by zero.
float Fraction(const UpdatingEventArgs& args) {
  if (args.TotalSize == 0) return 0;
  return std::min(static_cast<float>(args.NowSize) / static_cast<float>(args.TotalSize), 1.f);
}

void StartUpdating() { UpdateManager::Instance().StartUpdating(); }

}  // namespace

void UIUpdatePopup::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("AndroidStoreUrl", &UIUpdatePopup::AndroidStoreUrl)
      .Field("IosStoreUrl", &UIUpdatePopup::IosStoreUrl);
}

// A SceneObject is no component, so it is taken as the owner of the transform found at the path;
// other types go through FindComponent. A miss leaves the part null, which the helpers above pass
// over.
template <class T>
void UIUpdatePopup::FindPart(Ref<T>& part, std::string_view path) {
  if constexpr (std::is_same_v<T, SceneObject>) {
    if (const auto found = Owner()->Transform()->Find(path)) part = found->Owner();
  } else {
    part = FindComponent<T>(Owner(), path);
  }
  if (!part) platform::Console::Error(fmt::format("{} lacks its part {}", Name(), path));
}

void UIUpdatePopup::OnCreate() {
  FindPart(_checkPanel, "checkUpdatePanel");
  FindPart(_content, "checkUpdatePanel/bg/contentBg/content");
  FindPart(_updateBtn, "checkUpdatePanel/bg/updateBtn");
  FindPart(_curVersion, "version");
  FindPart(_mainAnimation, "mainmenu");
  FindPart(_majiaMainImage, "majiaLogin");
  FindPart(_pVersionUnMatch, "pVersionUnmatch");
  FindPart(_versionUnMatchConfirmBtn, "pVersionUnmatch/bg/updateBtn");
  FindPart(_versionUnMatchText, "pVersionUnmatch/bg/contentBg/content");
  FindPart(_errorPage, "errorPage");
  FindPart(_errorConfirmBtn, "errorPage/bg/confirmBtn");
  FindPart(_errorContent, "errorPage/bg/contentBg/content");
  FindPart(_logo, "mainIcon");
  FindPart(_loadingProgressBar, "progressBar");
  FindPart(_loadingFillImage, "progressBar/progressImage");
  FindPart(_loadingFillText, "progressBar/progressText");
  FindPart(_loadingSizeText, "progressBar/loadingText");
  FindPart(_loadingDesText, "progressBar/loadingDes");
  FindPart(_loadConfigText, "loadConfigText");

  SetText(_loadingDesText, LocalizationHelper::FormatString(kDownloadingText));
  SetText(_loadConfigText, LocalizationHelper::FormatString(kLoadingConfigText));
  // Subscribed last, so that the parts have been looked up before an event can reach them.
  UpdateManager::Instance().UpdateEvents += {this, &UIUpdatePopup::OnUpdateEvent};
}

void UIUpdatePopup::OnStart() {
  SetVisible(_majiaMainImage, false);
  PlayOpening();
  SetVisible(_curVersion, false);
  ShowLogo();
  SetClick(_errorConfirmBtn, platform::Application::Quit);
  SetClick(_versionUnMatchConfirmBtn, {Ref(this), &UIUpdatePopup::OpenStorePage});
}

// Polls, because the animation and the update may end in either order. The bar is set before the
// call, so that neither a later frame nor a call back into here can hand over twice.
void UIUpdatePopup::OnFrame() {
  if (!_canJump || !_updateOver || _jumpBarred) return;
  _jumpBarred = true;
  UpdateManager::Instance().LoadHotUpdateProject();
}

void UIUpdatePopup::OnDestroy() {
  // The subscription holds a plain pointer, so it must go before this object does. The pair has to
  // match the one added in OnCreate.
  UpdateManager::Instance().UpdateEvents -= {this, &UIUpdatePopup::OnUpdateEvent};
}

// The completion handler is attached before Play, so that even a very short animation is noticed.
// When "appear" starts, _canJump is left to OnAnimationComplete; otherwise it is set here.
void UIUpdatePopup::PlayOpening() {
  SetVisible(_mainAnimation, true);
  if (_mainAnimation) {
    _mainAnimation->Completed() += {Ref(this), &UIUpdatePopup::OnAnimationComplete};
    if (_mainAnimation->Play(0, "appear", false)) return;
  }
  // A missing animation must not keep the player from the game.
  _canJump = true;
}

void UIUpdatePopup::OnAnimationComplete(const std::string& name) {
  // Completions of other animations, such as the looping "idle" started below, must not count as
  // the end of the opening.
  if (name != "appear") return;
  _canJump = true;
  _mainAnimation->Play(0, "idle", true);
}

// Both Chinese variants have a logo in their own language folder; other languages share the
// English one. If the sprite does not load, the image keeps what it already shows.
void UIUpdatePopup::ShowLogo() {
  const Language language = LocalizationHelper::Instance().CurLanguage();
  const bool chinese = language == Language::Chinese || language == Language::TChinese;
  const auto sprite = ResourceManager::Instance().Load<platform::Sprite>(
      fmt::format("Assets/Contents/UI/LocalTexture/{0}/6_logo_2.png",
                  chinese ? LanguageName(language) : "English"),
      EUnloadResType::Time, ResourceManager::DEFAULT_EXPIRE_TIME);
  if (_logo && sprite) _logo->SetSprite(sprite);
}

void UIUpdatePopup::OpenStorePage() {
  DataLogMain::LogEvent(DataLogMain::GameLogEventId::GAME_CLIENT_UPDATE_WHOLE_PACKAGE,
                        "Game Launch", "d", "0", true, false);
  const bool android = platform::Device::Current().system == platform::OperatingSystem::Android;
  platform::Application::OpenUrl(android ? AndroidStoreUrl : IosStoreUrl);
}

// NO_UPDATE and UPDATE_FINISH supply the update's half of the hand-over condition.
// PROGRAM_VERSION_UNMATCH and ERROR_OCCUR bar it for good, since nothing clears _jumpBarred, even
// if a finishing event follows.
void UIUpdatePopup::OnUpdateEvent(const UpdatingEventArgs& args) {
  switch (args.Status) {
    case UpdateStatus::NO_UPDATE:
      _updateOver = true;
      break;
    case UpdateStatus::PROGRAM_VERSION_UNMATCH:
      _jumpBarred = true;
      SetVisible(_loadConfigText, false);
      SetVisible(_pVersionUnMatch, true);
      SetText(_versionUnMatchText, LocalizationHelper::FormatString(kOutdatedText));
      break;
    case UpdateStatus::HAVE_UPDATE:
      SetVisible(_loadConfigText, false);
      // In this event Msg carries the new version, not an error text.
      GetUpdateInfo(args.TotalSize, args.Msg);
      break;
    case UpdateStatus::UPDATING:
      ShowProgress(Fraction(args),
                   fmt::format("{0}/{1}", GetSizeDisplayString(static_cast<float>(args.NowSize)),
                               GetSizeDisplayString(static_cast<float>(args.TotalSize))),
                   kDownloadingText);
      break;
    case UpdateStatus::UPDATE_FINISH:
      _updateOver = true;
      // NO_UPDATE skips this, as nothing new came in. The flag above is already set, but the
      // hand-over waits for OnFrame, so the resource manager is initialized again first.
      ResourceManager::Instance().ReInitialize();
      SetVisible(_loadConfigText, true);
      break;
    case UpdateStatus::ERROR_OCCUR:
      _jumpBarred = true;
      SetVisible(_errorPage, true);
      // A code of 0 stands for none and is left out: "Failed" with code 7 reads "Failed 7", with
      // code 0 just "Failed".
      SetText(_errorContent,
              args.ErrorCode == 0 ? args.Msg : fmt::format("{0} {1}", args.Msg, args.ErrorCode));
      break;
    case UpdateStatus::START_UNZIP:
      SetText(_loadingSizeText, LocalizationHelper::FormatString(kUnzippingText));
      SetText(_loadingFillText, "0%");
      break;
    case UpdateStatus::CONTINUE_UNZIP:
      // Unzipping can resume without a download before it, so the bar may not be visible yet.
      SetVisible(_loadingProgressBar, true);
      SetVisible(_checkPanel, false);
      break;
    case UpdateStatus::UNZIPPING:
      // The counts are shown as plain numbers here, not as sizes: 3 of 12 reads "3/12" and fills a
      // quarter of the bar.
      ShowProgress(Fraction(args), fmt::format("{0}/{1}", args.NowSize, args.TotalSize),
                   kUnzippingText);
      break;
    case UpdateStatus::LOADING_MAIN_JSON:
      SetVisible(_loadConfigText, true);
      break;
    case UpdateStatus::GET_CUR_VERSION:
    case UpdateStatus::LOADING_HOTUPDATE_JSON:
    case UpdateStatus::JSON_FILE_FINISH:
      break;
  }
}

// Starts at once on a local network or below 10 MB, and asks otherwise. Off the local network,
// 10,485,760 bytes are exactly 10240 KB and bring up the prompt, while one byte less starts
// directly.
void UIUpdatePopup::GetUpdateInfo(uint64_t totalSize, const std::string& newVersion) {
  const float kb = static_cast<float>(totalSize) / 1024;
  if (platform::Device::Current().reachability == platform::Reachability::Lan ||
      kb < kPromptKilobytes) {
    ShowDownloadStart(totalSize);
    // The update manager takes the go-ahead only after this event has been handled.
    CoroutineManager::Instance().InvokeEndFrame(StartUpdating);
    return;
  }
  SetVisible(_checkPanel, true);
  SetText(_content, LocalizationHelper::FormatString(kPromptText, newVersion,
                                                     FormatNumber(kb / 1024, "0.00")));
  // The click comes later, so the handler keeps its own copy of the size and a reference that it
  // tests. Should the popup be gone by then, the update still starts.
  SetClick(_updateBtn, [self = Ref(this), totalSize] {
    if (self) self->ShowDownloadStart(totalSize);
    StartUpdating();
  });
}

// Both ways into a download pass here, to replace the prompt with an empty bar until the first
// UPDATING event brings real numbers.
void UIUpdatePopup::ShowDownloadStart(uint64_t totalSize) {
  SetVisible(_loadingProgressBar, true);
  SetVisible(_checkPanel, false);
  SetText(_loadingSizeText,
          fmt::format("0KB/{0}", GetSizeDisplayString(static_cast<float>(totalSize))));
  SetText(_loadingFillText, "0%");
  if (_loadingFillImage) _loadingFillImage->SetFillAmount(0);
}

void UIUpdatePopup::ShowProgress(float fraction, std::string sizeText,
                                 const std::string& descriptionKey) {
  SetText(_loadingFillText, FormatNumber(fraction, "00.0%"));
  if (_loadingFillImage) _loadingFillImage->SetFillAmount(fraction);
  SetText(_loadingSizeText, std::move(sizeText));
  SetText(_loadingDesText, LocalizationHelper::FormatString(descriptionKey));
}

// The main file fills the first half and the hot update file the second: at 50% of its own size,
// the former shows 0.25 and the latter 0.75.
void UIUpdatePopup::UpdateLoadingJsonProgress(const UpdatingEventArgs& args, JsonType type) {
  ShowProgress(Fraction(args) / 2 + (type == JsonType::HotupdateJson ? 0.5f : 0), "",
               kLoadingConfigText);
}

// Units are steps of 1024, and megabytes begin at 1024 KB: 12,800 bytes give "12.50KB" and
// 1,310,720 give "1.25MB".
std::string UIUpdatePopup::GetSizeDisplayString(float size) {
  const float kb = size / 1024;
  return kb >= 1024 ? FormatNumber(kb / 1024, "0.00") + "MB" : FormatNumber(kb, "0.00") + "KB";
}

}  // namespace ZR
