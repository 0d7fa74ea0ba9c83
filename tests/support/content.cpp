/*
 * Builds the content folder that a client under test reads: zipped bundles under "Bundles/" and
 * one config beside them. Both halves call File on the same TestBundle, and the digests in the
 * config match the files on disk only because it gives equal bytes each time.
 */
#include "tests/support/content.h"

#include "platform/base/digest.h"
#include "sample/packer/bundle_config_writer.h"

namespace support {

platform::Bytes MakeBundleConfig(const std::vector<TestBundle>& bundles) {
  ABConfig config;
  for (const TestBundle& bundle : bundles) {
    const std::string md5 = platform::Md5::Of(bundle.File());
    for (const auto& [path, file] : bundle.assets) {
      // One entry per asset: a bundle with two assets yields two that share its name, hash and
      // digest, and one without assets yields none.
      config.ABConfigList.push_back({path, bundle.name, bundle.hash, md5, bundle.dependencies});
    }
  }
  return sample::SerializeBundleConfig(config);
}

void WriteBundles(const std::string& contents, const std::vector<TestBundle>& bundles) {
  for (const TestBundle& bundle : bundles) {
    WriteFile(contents + "/Bundles/" + bundle.name, bundle.File());
  }
}

void WriteBundleConfig(const std::string& contents, const std::vector<TestBundle>& bundles) {
  WriteFile(contents + "/AssetBundleConfig.bytes", MakeBundleConfig(bundles));
}

void WriteContent(const std::string& contents, const std::vector<TestBundle>& bundles) {
  WriteBundles(contents, bundles);
  WriteBundleConfig(contents, bundles);
}

TestBundle ShaderVariantsBundle() {
  return {"variants.ab",
          {{"Assets/Contents/Shaders/ShaderVariants.shadervariants",
            R"({"type": "ShaderVariantCollection"})"}}};
}

}  // namespace support
