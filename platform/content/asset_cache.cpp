/*
 * Loads assets by path and keeps them for reuse. The file's extension decides what is built from
 * its bytes, and references to other assets go through the finder given to the cache. Each cache
 * also enters a shared list, so that one sweep can drop unused assets from all of them.
 */
#include "platform/content/asset_cache.h"

#include "platform/base/files.h"
#include "platform/base/immortal.h"
#include "platform/base/text.h"
#include "platform/content/assets.h"
#include "platform/device/console.h"
#include "platform/world/type_registry.h"

namespace platform {
namespace {

struct AllCaches {
  std::vector<AssetCache*> caches;
};

Ref<Object> MakeDataAsset(const Json& description, const AssetFinder& find_reference) {
  const std::string& name = description.At("type").AsString();
  const Type* type = Type::Find(name);
  const Ref<Object> asset = type ? type->Create() : nullptr;
  // Unknown type names and components are refused alike.
  if (!asset || asset.As<Component>()) throw std::invalid_argument("no kind of asset is " + name);

  const ReferenceResolver resolve = [&](const Json& reference) {
    return std::vector{find_reference(reference.At("asset").AsString())};
  };
  for (const auto& [field, value] : description.AsObject()) {
    try {
      if (field != "type") type->SetField(*asset, field, value, resolve);
    } catch (const std::exception& error) {
      throw std::invalid_argument(field + ": " + error.what());
    }
  }
  return asset;
}

Ref<Object> MakeAsset(std::string_view path, Bytes data, const AssetFinder& find_reference) {
  // What follows the stem is the extension: "Logo.PNG" with the stem "Logo" gives ".png". Kinds
  // not listed below become text assets.
  const std::string kind = ToLower(FileName(path).substr(FileStem(path).size()));
  if (kind == ".prefab") return Template::Parse(data, find_reference);
  if (kind == ".png") return MakeObject<Sprite>(std::move(data));
  if (kind == ".ttf" || kind == ".ttc" || kind == ".otf") return MakeObject<Font>(std::move(data));
  if (kind == ".shader") return MakeObject<Shader>(std::move(data));
  if (kind == ".asset" || kind == ".mat" || kind == ".shadervariants") {
    return MakeDataAsset(Json::Parse(data), find_reference);
  }
  return MakeObject<TextAsset>(std::move(data));
}

}  // namespace

AssetCache::AssetCache(FileReader read_file, AssetFinder find_reference)
    : read_file_(std::move(read_file)), find_reference_(std::move(find_reference)) {
  // The list holds plain pointers, so the destructor must remove this one.
  Immortal<AllCaches>().caches.push_back(this);
}

AssetCache::~AssetCache() { std::erase(Immortal<AllCaches>().caches, this); }

// Failed loads are reported and not stored, so a later call tries again; a reader that returns
// nothing gives null without a message.
Ref<Object> AssetCache::Load(const std::string& path) {
  if (const auto found = assets_.find(path); found != assets_.end() && found->second) {
    return found->second;
  }
  // If loading A leads through its references back to A, the inner call ends here with null
  // instead of recursing forever.
  if (!loading_.insert(path).second) {
    Console::Error("The asset " + path + " refers to itself");
    return nullptr;
  }
  Ref<Object> asset;
  try {
    if (auto data = read_file_(path)) {
      asset = MakeAsset(path, std::move(*data), find_reference_);
      asset->SetName(std::string(FileStem(path)));
      assets_[path] = asset;
    }
  } catch (const std::exception& error) {
    Console::Error("Cannot load the asset " + path + ": " + error.what());
  }
  // Runs after a caught exception too; otherwise the next attempt would be reported as a
  // self-reference.
  loading_.erase(path);
  return asset;
}

void AssetCache::DestroyAll() {
  // The map is emptied first, so destruction that reaches this cache cannot disturb the loop.
  for (const auto& [path, asset] : std::exchange(assets_, {})) {
    if (asset) asset->DestroyNow();
  }
}

// If a material alone holds a sprite, the sprite may survive the pass that frees the material and
// go in the next. A pass that frees nothing ends the loop.
void UnloadUnusedAssets() {
  // Freeing one asset may leave those it referred to unused.
  for (size_t freed = 1; freed > 0;) {
    freed = 0;
    for (AssetCache* cache : Immortal<AllCaches>().caches) {
      freed += std::erase_if(cache->assets_,
                             [](const auto& entry) { return entry.second.IsOnlyReference(); });
    }
  }
}

}  // namespace platform
