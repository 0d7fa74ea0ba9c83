#include <algorithm>

#include "client/resource/ab_config.h"
#include "platform/content/nrbf.h"
#include "sample/packer/bundle_config_writer.h"
#include "tests/fuzz/harness.h"

// The input is an "AssetBundleConfig.bytes", an MS-NRBF stream.

namespace {

std::optional<ABConfig> Read(platform::ByteView stream) {
  const fuzz::HeapLimit limit(16 * 1024 + 512 * stream.size());
  try {
    return ABConfig::Deserialize(stream);
  } catch (const platform::NrbfError&) {
    return std::nullopt;
  }
}

}  // namespace

void fuzz::Run(platform::ByteView input) {
  const auto config = Read(input);
  if (!config) return;

  // What a stream may expand to goes by its size, so the copy must be no shorter.
  platform::Bytes copy = sample::SerializeBundleConfig(*config);
  copy.resize(std::max(copy.size(), input.size()));
  Require(Read(copy) == config, "a config that is written reads back the same");
}
