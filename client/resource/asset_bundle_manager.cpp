/*
 * Reads the bundle config into lookup tables and keeps the loaded bundles under reference counts.
 * Parsing fills the tables from which later questions are answered, and directory listings are
 * built on first request. LoadAssetBundle finds an asset's entry and sends its bundle, then its
 * dependencies, through LoadFromFile, which opens a bundle that is not yet loaded and otherwise
 * just counts. Unload and UnloadAssetBundle give the references back, and the last one closes the
 * bundle. Initialize has to come before a path can be found, and Reset drops the bundles whatever
 * their counts.
 */
#include "client/resource/asset_bundle_manager.h"

#include <unordered_set>

#include "client/core/qv_logger.h"
#include "client/resource/resource_manager.h"
#include "platform/base/files.h"
#include "platform/content/builtin_resources.h"
#include "platform/content/nrbf.h"
#include "platform/device/console.h"

using platform::Console;
using QVLib::QVLogger;

namespace {

constexpr const char* kConfigFile = "AssetBundleConfig.bytes";

std::optional<platform::Bytes> ReadConfigBytes() {
  std::optional<platform::Bytes> bytes;
  const std::string downloaded = ResourceManager::DownloadPath() + "/" + kConfigFile;
  if (platform::FileExists(downloaded)) {
    // When the file exists but its read fails, `bytes` stays empty and the packaged copy is tried
    // next.
    platform::RunGuarded([&] { bytes = platform::ReadFile(downloaded); });
  }
  if (!bytes) bytes = ResourceManager::Instance().LoadBytesWWWSync(kConfigFile);
  if (bytes) return bytes;

  const auto builtin = platform::BuiltinResources::Load(
      "Config/AssetBundleConfig", platform::AssetType::Of<platform::TextAsset>());
  if (!builtin) return std::nullopt;
  return builtin.As<platform::TextAsset>()->Data();
}

std::optional<ABConfig> ReadConfig() {
  const auto bytes = ReadConfigBytes();
  if (!bytes) return std::nullopt;
  try {
    // A malformed stream throws and a foreign root gives nothing; either way Initialize is left
    // without a config.
    return ABConfig::Deserialize(*bytes);
  } catch (const platform::NrbfError&) {
    Console::Error("下载目录的Bundle配置解析异常");
    return std::nullopt;
  }
}

void RemoveRepeats(std::vector<std::string>& names) {
  std::unordered_set<std::string> seen;
  // The first mention stays and the order is kept: a, b, a, c becomes a, b, c. The set is captured
  // by reference, so that copies of the predicate share it.
  std::erase_if(names, [&](const std::string& name) { return !seen.insert(name).second; });
}

}  // namespace

void AssetBundleManager::Initialize() {
  // Set before the config is read, so that ReInitialize can try again after a read that found
  // nothing.
  m_bEverInitialized = true;
  Reset(false);
  // Reset leaves these three tables alone, so they outlast Terminate and are emptied here before
  // they are filled anew.
  m_AssetMapRequireBundleLookup.clear();
  m_DirectoryMapAssetsLookup.clear();
  m_BundleInfoLookup.clear();

  if (auto config = ReadConfig()) {
    ParseAssetBundleConfig(std::move(*config));
  } else {
    Console::Error("Bundle配置不存在");
  }
}

void AssetBundleManager::ReInitialize() {
  if (m_bEverInitialized) Initialize();
}

void AssetBundleManager::Terminate() { Reset(true); }

void AssetBundleManager::Reset(bool withAssets) {
  // The table is emptied before the first bundle is unloaded. Items that callers still hold are no
  // longer in it, so a later Unload of theirs changes no count.
  for (const auto& [name, item] : std::exchange(m_LoadedBundleItemDict, {})) {
    if (item->Bundle) item->Bundle->Unload(withAssets);
  }
  m_AssetBundleConfigDictionary.clear();
  m_AssetsFastLookup.clear();
  m_bIsInitialize = false;
}

void AssetBundleManager::ParseAssetBundleConfig(ABConfig config) {
  m_AssetBundleConfigDictionary.reserve(config.ABConfigList.size());
  m_AssetMapRequireBundleLookup.reserve(config.ABConfigList.size());
  // Their lists are tidied once, at the end, however many entries add to them.
  std::unordered_set<std::string> repeatedPaths;
  for (ABConfigEntity& entity : config.ABConfigList) {
    // Entries that share a path gather in one list: bundle A with dependency C, then B with C,
    // gives A, C, B, C and after tidying A, C, B.
    auto& required = m_AssetMapRequireBundleLookup[entity.strAssetPath];
    required.push_back(entity.strBundleName);
    required.insert(required.end(), entity.BundleDepList.begin(), entity.BundleDepList.end());

    if (!m_BundleInfoLookup.contains(entity.strBundleName)) {
      m_BundleInfoLookup[entity.strBundleName] = {entity.strBundleName, entity.BundleHash,
                                                  entity.BundleMD5, entity.BundleDepList};
    }
    // Copied out because the entry is moved in the next call, and the path is still needed after
    // it.
    std::string path = entity.strAssetPath;
    // The first entry for a path is the one that LoadAssetBundle follows; a later one only adds to
    // the required bundles.
    if (m_AssetBundleConfigDictionary.try_emplace(path, std::move(entity)).second) {
      m_AssetsFastLookup.push_back(std::move(path));
      RemoveRepeats(required);
    } else {
      repeatedPaths.insert(std::move(path));
    }
  }
  for (const std::string& path : repeatedPaths) RemoveRepeats(m_AssetMapRequireBundleLookup[path]);
  m_bIsInitialize = true;
}

std::shared_ptr<AssetBundleItem> AssetBundleManager::LoadAssetBundle(const std::string& strPath,
                                                                     References* taken) {
  const auto found = m_AssetBundleConfigDictionary.find(strPath);
  if (found == m_AssetBundleConfigDictionary.end()) {
    QVLogger::Log("资源不在Bundle中:" + strPath);
    return nullptr;
  }
  const auto take = [&](const std::string& name) {
    auto item = LoadFromFile(name);
    if (item && taken) taken->push_back(item);
    return item;
  };
  auto item = take(found->second.strBundleName);
  if (!item) return nullptr;
  // A dependency that does not load is passed over, and the asset's own bundle is still returned.
  // One that is listed twice is counted twice and stands in `taken` twice, so the counts even out
  // on Unload.
  for (const std::string& dependency : found->second.BundleDepList) take(dependency);
  return item;
}

std::shared_ptr<AssetBundleItem> AssetBundleManager::LoadFromFile(
    const std::string& strBundleName) {
  auto found = m_LoadedBundleItemDict.find(strBundleName);
  if (found == m_LoadedBundleItemDict.end()) {
    // A failed open leaves no entry behind, so the next request tries the folders again.
    const auto bundle = OpenBundle(strBundleName);
    if (!bundle) {
      QVLogger::LogError("依赖的Bundle不存在: " + strBundleName);
      return nullptr;
    }
    auto item = std::make_shared<AssetBundleItem>(AssetBundleItem{strBundleName, bundle});
    found = m_LoadedBundleItemDict.emplace(strBundleName, std::move(item)).first;
  }
  // A new item starts at zero, so its first load brings it to one like any other reference.
  ++found->second->ReferenceCount;
  return found->second;
}

platform::Ref<platform::Bundle> AssetBundleManager::OpenBundle(
    const std::string& strBundleName) const {
  for (const std::string& folder :
       {ResourceManager::DownloadBundlesPath(), ResourceManager::AppBundlesPath()}) {
    // A folder that gives no path for the name, or whose file does not load, is skipped, so the
    // packaged folder still gets its turn.
    const auto path = platform::ContainedPath(folder, strBundleName);
    if (const auto bundle = path ? LoadFromFileInternal(*path) : nullptr) return bundle;
  }
  return nullptr;
}

platform::Ref<platform::Bundle> AssetBundleManager::LoadFromFileInternal(
    const std::string& path) const {
  return platform::Bundle::LoadFromFile(path);
}

void AssetBundleManager::Unload(ResourceItem& resourceItem) {
  // The item's list is emptied first, so a second Unload of the same item gives nothing back.
  for (const auto& item : std::exchange(resourceItem.m_BundleReferences, {})) {
    // The name may by now belong to a bundle loaded anew, whose references are other items'.
    const auto found = m_LoadedBundleItemDict.find(item->strBundleName);
    if (found != m_LoadedBundleItemDict.end() && found->second == item) {
      UnloadAssetBundle(item->strBundleName);
    }
  }
}

void AssetBundleManager::UnloadAssetBundle(const std::string& strBundleName) {
  const auto found = m_LoadedBundleItemDict.find(strBundleName);
  // The count drops only when the name is found. After three loads the first two calls leave 2 and
  // 1 and return; the third reaches 0 and goes on to unload.
  if (found == m_LoadedBundleItemDict.end() || --found->second->ReferenceCount > 0) return;
  if (const auto bundle = found->second->Bundle) bundle->Unload(false);
  m_LoadedBundleItemDict.erase(found);
}

const std::vector<std::string>& AssetBundleManager::GetRequireAssetbundles(
    const std::string& path) const {
  // Looked up without inserting, so asking for unknown paths does not grow the table.
  const auto found = m_AssetMapRequireBundleLookup.find(path);
  return found == m_AssetMapRequireBundleLookup.end() ? m_EmptyList : found->second;
}

const std::vector<std::string>& AssetBundleManager::GetAssetsInDirectory(
    const std::string& directoryPath) {
  // A listing without matches is remembered too. The map keeps its elements in place as it grows,
  // so listings returned earlier stay valid when others are added.
  const auto [listing, isNew] = m_DirectoryMapAssetsLookup.try_emplace(directoryPath);
  if (!isNew) return listing->second;
  for (const std::string& path : m_AssetsFastLookup) {
    // This compares plain text and knows no folder boundary: "a/b" also matches "a/bc/d". A
    // closing slash in the argument limits it to the folder.
    if (path.starts_with(directoryPath)) listing->second.push_back(path);
  }
  return listing->second;
}

std::string AssetBundleManager::GetBundleHash(const std::string& bundleName) const {
  const auto found = m_BundleInfoLookup.find(bundleName);
  return found == m_BundleInfoLookup.end() ? std::string() : found->second.BundleHash;
}

std::string AssetBundleManager::GetBundleMD5(const std::string& bundleName) const {
  const auto found = m_BundleInfoLookup.find(bundleName);
  return found == m_BundleInfoLookup.end() ? std::string() : found->second.BundleMD5;
}
