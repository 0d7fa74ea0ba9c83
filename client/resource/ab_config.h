#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/bytes.h"

/// Where one asset is to be found.
struct ABConfigEntity {
  std::string strAssetPath;
  /// The bundle's file, below a "Bundles" folder.
  std::string strBundleName;
  /// The bundle's name on the mirrors.
  std::string BundleHash;
  std::string BundleMD5;
  /// In load order.
  std::vector<std::string> BundleDepList;

  bool operator==(const ABConfigEntity&) const = default;
};

/// The content of "AssetBundleConfig.bytes".
struct ABConfig {
  /// The library that the stream names for both classes.
  static constexpr const char* kLibrary = "QVLib.CoreModule";

  /// Reads an MS-NRBF stream, in which a null text or list is an empty one. Nothing when its root
  /// is something else. Throws `platform::NrbfError` when it is malformed.
  static std::optional<ABConfig> Deserialize(platform::ByteView stream);

  int32_t Version = 0;
  std::vector<ABConfigEntity> ABConfigList;

  bool operator==(const ABConfig&) const = default;
};
