#pragma once

#include <string>

#include "platform/base/bytes.h"
#include "platform/world/object.h"

// The assets that are a file's bytes. Each owns them, and is named for its file without the
// extension.

namespace platform {

class FileAsset : public Object {
 public:
  explicit FileAsset(Bytes data) : data_(std::move(data)) {}

  /// The file as it is stored.
  const Bytes& Data() const { return data_; }

 private:
  Bytes data_;
};

/// Any file that is no other kind of asset.
class TextAsset final : public FileAsset {
 public:
  using FileAsset::FileAsset;

  std::string_view Text() const { return WithoutByteOrderMark(Data()); }
};

/// A ".png" picture.
class Sprite final : public FileAsset {
 public:
  using FileAsset::FileAsset;
};

/// A ".ttf" or ".otf" font, or the first font of a ".ttc" collection.
class Font final : public FileAsset {
 public:
  using FileAsset::FileAsset;
};

/// A ".shader" program.
class Shader final : public FileAsset {
 public:
  using FileAsset::FileAsset;
};

/// The kind of asset that a load asks for, as a value.
class AssetType {
 public:
  /// Any asset.
  AssetType() = default;

  template <class T>
  static AssetType Of() {
    AssetType type;
    type.matches_ = [](const Object* asset) { return dynamic_cast<const T*>(asset) != nullptr; };
    return type;
  }

  bool Matches(const Ref<Object>& asset) const {
    return asset && (!matches_ || matches_(asset.Get()));
  }

 private:
  bool (*matches_)(const Object*) = nullptr;
};

}  // namespace platform
