#pragma once

#include <string>
#include <string_view>

#include "platform/base/digest.h"

class StringUtil : public platform::Md5 {
 public:
  static std::string ToBase64String(std::string_view str) { return platform::EncodeBase64(str); }

  /// The empty text when `str` is not Base64.
  static std::string Base64ToCommonString(std::string_view str) {
    return platform::DecodeBase64(str).value_or("");
  }
};
