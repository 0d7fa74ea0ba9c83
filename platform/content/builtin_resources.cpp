#include "platform/content/builtin_resources.h"

#include "platform/base/files.h"
#include "platform/base/immortal.h"
#include "platform/content/asset_cache.h"
#include "platform/device/device.h"

namespace platform {
namespace {

std::string Folder() { return Device::Current().app_folder + "/Resources"; }

std::optional<Bytes> ReadResource(const std::string& name) {
  const auto path = ContainedPath(Folder(), name);
  if (!path || !FileExists(*path)) return std::nullopt;
  return ReadFile(*path);
}

struct Resources {
  AssetCache cache{ReadResource, BuiltinResources::LoadFile};
};

}  // namespace

Ref<Object> BuiltinResources::Load(const std::string& name, AssetType type) {
  const auto path = ContainedPath(Folder(), name);
  const std::string folder(path ? ParentFolder(*path) : "");
  if (!FolderExists(folder)) return nullptr;
  for (const std::string& file : ListFolder(folder)) {
    if (FileStem(file) != FileName(name)) continue;
    const Ref<Object> asset = LoadFile(name + file.substr(FileStem(file).size()));
    if (type.Matches(asset)) return asset;
  }
  return nullptr;
}

AssetRequest BuiltinResources::LoadAsync(const std::string& name, AssetType type) {
  return AssetRequest([name, type] { return Load(name, type); });
}

Ref<Object> BuiltinResources::LoadFile(const std::string& path) {
  return Immortal<Resources>().cache.Load(path);
}

}  // namespace platform
