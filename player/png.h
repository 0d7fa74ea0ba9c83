#pragma once

#include <optional>

#include "platform/base/bytes.h"
#include "player/texture.h"

namespace player {

/// Nothing when the file is damaged.
std::optional<Texture> DecodePng(platform::ByteView file);

/// Of an opaque picture. Throws `std::runtime_error` when that fails.
platform::Bytes EncodePng(const Texture& picture);

}  // namespace player
