#pragma once

#include "platform/base/bytes.h"

namespace platform {

/// A shared object that has been loaded from memory. It is never unloaded, and modules loaded after
/// it can use its symbols.
class CodeModule {
 public:
  /// No module.
  CodeModule() = default;

  /// Loads the module and runs its static initialisers, which register its types. Throws
  /// `std::runtime_error` with the reason when the bytes are refused. Main thread only.
  static CodeModule Load(ByteView image);

  explicit operator bool() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};

}  // namespace platform
