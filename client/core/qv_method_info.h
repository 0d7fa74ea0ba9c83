#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "platform/world/type_registry.h"

namespace QVLib {

/// A method of a registered type, found by name. When there is none, calls answer nothing. What the
/// method throws reaches the caller.
class QVMethodInfo {
 public:
  QVMethodInfo(const platform::Type* type, const std::string& methodName)
      : _realMethodInfo(type ? type->FindMethod(methodName) : nullptr) {}

  /// `obj` is empty for a static method.
  std::any QVInvoke(const std::any& obj, const std::vector<std::any>& parameters) const {
    return _realMethodInfo ? _realMethodInfo->call(obj, parameters) : std::any();
  }

  /// Calls a static method without arguments. A result that is no `T` throws `std::bad_any_cast`.
  template <class T>
  std::optional<T> QVInvoke() const {
    const std::any result = QVInvoke({}, {});
    if (!result.has_value()) return std::nullopt;
    return std::any_cast<T>(result);
  }

 private:
  const platform::Type::Callable* _realMethodInfo;
};

}  // namespace QVLib
