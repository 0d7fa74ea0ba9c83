#pragma once

#include <string>

#include "platform/content/assets.h"
#include "platform/content/code_module.h"

namespace QVLib {

/// The lengths, in decimal, of the filler before and after a wrapped module.
struct ReflectHelperData {
  static inline std::string Front = "16";
  static inline std::string Tail = "16";
};

/// For game logic that ships further modules wrapped in filler. The hand-over does not use it.
class ReflectHelper {
 public:
  /// Throws `std::invalid_argument` when `data` is shorter than its filler, and
  /// `std::runtime_error` when the module is refused; `module` then stays as it was.
  static void LoadAssembly(platform::CodeModule& module, platform::ByteView data);

  static platform::Ref<platform::TextAsset> LoadConfig(const std::string& path);
};

/// The place for a check of wrapped modules; none is made.
class ReflectCheck {
 public:
  static void CheckKey() {}

 private:
  /// In lower case.
  static std::string GetMd5(std::string_view text);
};

}  // namespace QVLib
