/*
 * Brings the game up from a single component: the start readies logging and the bundle key
 * callback, then the managers, and after them creates the update canvas. From there each frame
 * steps the update manager, and destruction terminates it. The managers are shared singletons,
 * reached through Instance().
 */
#include "client/launcher/launcher.h"

#include "client/core/coroutine_manager.h"
#include "client/core/data_log_main.h"
#include "client/core/qv_logger.h"
#include "client/resource/ab_random_maker.h"
#include "client/resource/asset_bundle_manager.h"
#include "client/resource/object_manager.h"
#include "client/settings/localization_helper.h"
#include "client/update/update_manager.h"
#include "platform/device/console.h"
#include "platform/device/device.h"
#include "platform/world/type_registry.h"

namespace ZR {
namespace {

using platform::Console;

const platform::Registration<Launcher> kLauncher("Launcher");

constexpr const char* kUpdateCanvas = "Assets/Contents/Prefab/UIWindowPrefab/UIUpdateCanvas.prefab";

// Versions of 0 and below have no key. From 1 on, the version is the generator's sole argument.
std::optional<std::string> BundleKey(int version) {
  if (version <= 0) return std::nullopt;
  return QVLib::ABRandomMaker(version).GenDecryptKey();
}

}  // namespace

void Launcher::OnCreate() {
  UpdateManager::Instance().SetWaitSDKCallbackBeforeConnectServer(false);
}

void Launcher::OnStart() {
  Console::Info("Launcher.Start = " + std::to_string(InstanceId()));
  QVLib::QVLogger::Instance().Init();
  Console::SetEnabled(true);
  // Set ahead of the managers' setup, so that it is in place for whatever they load.
  AssetBundleManager::Instance().OnDecrypthCallback = BundleKey;

  ResourceManager::Instance().Initialize();
  ObjectManager::Instance().Initialize();
  CoroutineManager::Instance().Initialize();
  QVLib::LocalizationHelper::Instance().Initialize();
  UpdateManager::Instance().Initialize();
  CreateBaseUpdateUI();

  platform::Device& device = platform::Device::Current();
  device.keep_screen_awake = true;
  if (device.system != platform::OperatingSystem::Desktop) DataLogMain::OnInitialize();
}

void Launcher::OnFrame() { UpdateManager::Instance().OnUpdate(); }

void Launcher::OnDestroy() {
  Console::Info("Launcher.OnDestroy");
  UpdateManager::Instance().Terminate();
}

void Launcher::CreateBaseUpdateUI() {
  // Without a canvas the launch goes on, with no update screen.
  if (const auto canvas = ObjectManager::Instance().InstantiateWithoutCache(kUpdateCanvas)) {
    canvas->SetName("UIUpdateCanvas");
  }
}

}  // namespace ZR
