#include <fmt/core.h>

#include <cmath>

#include "client/core/qv_logger.h"
#include "client/core/renderer_timer_manager.h"
#include "client/core/thread_manager.h"
#include "client/core/time_count_down_manager.h"
#include "client/download/extra_resource_downloader.h"
#include "client/resource/object_manager.h"
#include "client/settings/localization_helper.h"
#include "client/ui/style_text.h"
#include "client/update/update_manager.h"
#include "platform/world/clock.h"
#include "platform/world/type_registry.h"

namespace sample {
namespace {

using platform::Ref;
using QVLib::ExtraResourceDownloader;
using QVLib::LocalizationHelper;

constexpr const char* kCodeVersion = SAMPLE_CODE_VERSION;

/// The component of "Entry", where the game begins. It sets up and steps those of the client's
/// services that are the game's to drive.
class SampleGame final : public platform::Component {
 public:
  static void Describe(platform::Type& type) {
    type.Field("texts", &SampleGame::texts_)
        .Field("screen", &SampleGame::screen_)
        .Field("title", &SampleGame::title_)
        .Field("version", &SampleGame::version_);
  }

 private:
  void OnCreate() override {
    const ZR::UpdateManager& update = ZR::UpdateManager::Instance();
    QVLib::QVLogger::Log(
        fmt::format("Sample game: code {}, content {}", kCodeVersion, update.CurVersion()));
    Vantorel::RendererTimerManager::Instance().Initialize();
    LocalizationHelper::Instance().InitLocalData(texts_);

    ExtraResourceDownloader& downloader = ExtraResourceDownloader::Instance();
    // Otherwise everything that is missing would be fetched in the background, asked for or not.
    downloader.AutoActiveDefaultDownloadGroupWhenCreate = false;
    downloader.Initialize(update.ServerAddresses());

    // Only now, since its labels look their texts up when they are first shown.
    screen_->SetActive(true);
    title_->UpdateColor();
    title_->UpdateSize();
    version_->SetContent(LocalizationHelper::FormatString("Game_Version", kCodeVersion));
  }

  // The client leaves its screen up until the game has one of its own.
  void OnStart() override {
    if (const auto update_screen = platform::SceneObject::Find("UIUpdateCanvas")) {
      update_screen->Destroy();
    }
  }

  void OnFrame() override {
    QVLib::ThreadManager::Instance().OnUpdate();
    QVLib::TimeCountDownManager::Instance().OnUpdate();
    Vantorel::RendererTimerManager::Instance().OnUpdate(
        static_cast<int>(std::lround(platform::Clock::FrameTime() * 1000)));
    ExtraResourceDownloader::Instance().OnUpdate();
    ResourceManager::Instance().OnUpdate();
    ZR::ObjectManager::Instance().OnUpdate();
  }

  void OnDestroy() override { ExtraResourceDownloader::Instance().Terminate(); }

  std::vector<std::string> texts_;
  Ref<platform::SceneObject> screen_;
  Ref<QVLib::UI::StyleText> title_;
  Ref<platform::Text> version_;
};

const platform::Registration<SampleGame> kSampleGame("SampleGame");

}  // namespace
}  // namespace sample
