#include "platform/content/bundle.h"

#include "platform/base/files.h"
#include "platform/base/immortal.h"
#include "platform/content/builtin_resources.h"

namespace platform {
namespace {

struct OpenBundles {
  std::vector<Ref<Bundle>> bundles;
};

}  // namespace

Ref<Bundle> Bundle::LoadFromFile(const std::string& path) {
  try {
    const auto bundle = MakeObject<Bundle>(ZipReader(path));
    bundle->SetName(std::string(FileName(path)));
    return Immortal<OpenBundles>().bundles.emplace_back(bundle);
  } catch (const ZipError&) {
    return nullptr;
  }
}

Bundle::Bundle(ZipReader archive)
    : archive_(std::move(archive)),
      assets_([this](const std::string& path) { return Read(path); },
              [this](const std::string& path) { return FindReference(path); }) {
  for (uint64_t i = 0; i < archive_->EntryCount() && !holds_scenes_; ++i) {
    holds_scenes_ = archive_->Entry(i).name.ends_with(".scene");
  }
}

Ref<Object> Bundle::LoadAsset(const std::string& path, AssetType type) {
  const Ref<Object> asset = assets_.Load(path);
  return type.Matches(asset) ? asset : nullptr;
}

AssetRequest Bundle::LoadAssetAsync(const std::string& path, AssetType type) {
  return AssetRequest(
      [self = Ref(this), path, type] { return self ? self->LoadAsset(path, type) : nullptr; });
}

void Bundle::LoadAllAssets() {
  for (uint64_t i = 0; archive_ && i < archive_->EntryCount(); ++i) {
    if (const ZipEntry entry = archive_->Entry(i); !entry.IsFolder()) assets_.Load(entry.name);
  }
}

void Bundle::Unload(bool with_assets) {
  if (with_assets) assets_.DestroyAll();
  DestroyNow();
}

void Bundle::Dismantle() {
  archive_.reset();
  std::erase(Immortal<OpenBundles>().bundles, Ref(this));
}

std::optional<Bytes> Bundle::Read(const std::string& path) {
  const auto index = archive_ ? archive_->Find(path) : std::nullopt;
  if (!index) return std::nullopt;
  return archive_->ReadEntry(*index);
}

Ref<Object> Bundle::FindReference(const std::string& path) {
  if (archive_->Find(path)) return assets_.Load(path);
  for (const auto& bundle : Immortal<OpenBundles>().bundles) {
    if (bundle->archive_->Find(path)) return bundle->assets_.Load(path);
  }
  return BuiltinResources::LoadFile(path);
}

}  // namespace platform
