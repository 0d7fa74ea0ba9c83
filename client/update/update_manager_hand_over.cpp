#include "client/core/json_helper.h"
#include "client/resource/object_manager.h"
#include "client/resource/resource_manager.h"
#include "client/update/code_module_settings.h"
#include "client/update/update_manager.h"
#include "client/update/update_reports.h"
#include "platform/content/code_module.h"

namespace ZR {
namespace {

constexpr const char* kEntryTemplate = "Assets/Contents/Prefab/SceneObject/Entry.prefab";

std::vector<std::string> ListModules() {
  const auto asset = ResourceManager::Instance().LoadConfig(CodeModuleSettings::kAssetPath);
  try {
    if (!asset || asset->Text().empty()) throw platform::JsonError("it is missing or empty");
    const auto settings = QVLib::JsonHelper::Deserialize<CodeModuleSettings>(asset->Text());
    if (settings) return settings->DynamicAssemblyFiles;
  } catch (const platform::JsonError& error) {
    LogUnusableFile(std::string("the code-module settings ") + CodeModuleSettings::kAssetPath,
                    error.what());
  }
  return {};
}

void LoadModule(const std::string& path) {
  const auto asset = ResourceManager::Instance().LoadConfig(path);
  if (!asset || asset->Data().empty()) return;
  try {
    platform::CodeModule::Load(asset->Data());
  } catch (const std::runtime_error& error) {
    LogUnusableFile(path, error.what());
  }
}

}  // namespace

void UpdateManager::LoadHotUpdateProject() {
  for (const std::string& path : ListModules()) LoadModule(path);
  if (const auto entry = ObjectManager::Instance().Instantiate(kEntryTemplate)) {
    entry->SetName("Entry");
  }
}

}  // namespace ZR
