#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Raw bytes. They share their type with text, so that a UTF-8 body is read without a copy.
using Bytes = std::string;
using ByteView = std::string_view;

/// The text of a UTF-8 file, which some editors begin with a mark.
inline std::string_view WithoutByteOrderMark(ByteView bytes) {
  return bytes.substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
}

}  // namespace platform
