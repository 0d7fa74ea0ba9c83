#pragma once

#include "client/resource/ab_config.h"
#include "platform/base/bytes.h"

namespace sample {

/// The bytes of "AssetBundleConfig.bytes", an MS-NRBF stream. Equal texts are written once.
platform::Bytes SerializeBundleConfig(const ABConfig& config);

}  // namespace sample
