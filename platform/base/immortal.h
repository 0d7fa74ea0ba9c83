#pragma once

namespace platform {

/// The process's one `T`, made on first use and never destroyed, so that it can still be used from
/// the destructor of a static object or from a thread that outlives `main`.
template <class T>
T& Immortal() {
  static T* const instance = new T();
  return *instance;
}

}  // namespace platform
