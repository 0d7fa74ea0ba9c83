#pragma once

#include <string>
#include <vector>

#include "tests/support/files.h"

namespace support {

struct TestBundle {
  std::string name;
  /// Asset paths and their files.
  ZipEntries assets;
  std::vector<std::string> dependencies;
  /// Its name on the mirrors.
  std::string hash;

  /// The bundle's file, the same on every call.
  platform::Bytes File() const { return MakeZip(assets); }
};

/// An "AssetBundleConfig.bytes" that lists every asset of the bundles, with their real digests.
platform::Bytes MakeBundleConfig(const std::vector<TestBundle>& bundles);

/// Write into a content folder, `App("Contents")` or `Data("Contents")`: the bundles' files, their
/// config, and both.
void WriteBundles(const std::string& contents, const std::vector<TestBundle>& bundles);
void WriteBundleConfig(const std::string& contents, const std::vector<TestBundle>& bundles);
void WriteContent(const std::string& contents, const std::vector<TestBundle>& bundles);

/// A bundle with an empty shader-variant collection. Content without one makes
/// `ResourceManager::Initialize` log a failed load.
TestBundle ShaderVariantsBundle();

}  // namespace support
