#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

// The bridge to the application's Android side. Here that side is whatever a test or a sample
// defines. Main thread only, except for `Android::PostMessage`.

namespace platform {

class AndroidError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AndroidObject;

/// What crosses the bridge; `std::monostate` is null, or the answer of a method without one.
using AndroidValue =
    std::variant<std::monostate, bool, int, std::string, std::shared_ptr<AndroidObject>>;
using AndroidArguments = std::vector<AndroidValue>;

/// An object on the Android side, whose methods are called by name.
class AndroidObject {
 public:
  using Method = std::function<AndroidValue(const AndroidArguments&)>;

  void Define(const std::string& name, Method method) { methods_[name] = std::move(method); }

  /// Throws `AndroidError` when there is no such method, when it throws, or when it answers
  /// something other than a `Result`.
  template <class Result = void>
  Result Call(const std::string& name, const AndroidArguments& arguments = {}) const {
    [[maybe_unused]] const AndroidValue answer = Invoke(name, arguments);
    if constexpr (std::is_same_v<Result, AndroidValue>) {
      return answer;
    } else if constexpr (!std::is_void_v<Result>) {
      if (const auto* result = std::get_if<Result>(&answer)) return *result;
      throw AndroidError("the Android method " + name + " answered another type");
    }
  }

 private:
  AndroidValue Invoke(const std::string& name, const AndroidArguments& arguments) const;

  std::map<std::string, Method> methods_;
};

class Android {
 public:
  using Constructor = std::function<std::shared_ptr<AndroidObject>()>;

  /// Whether the device runs Android.
  static bool IsPresent();

  /// Throws `AndroidError` when no such class is defined.
  static std::shared_ptr<AndroidObject> NewObject(const std::string& class_name);

  /// Null when there is none.
  static std::shared_ptr<AndroidObject> CurrentActivity();

  // For the Android side:

  static void DefineClass(const std::string& class_name, Constructor constructor);
  static void SetCurrentActivity(std::shared_ptr<AndroidObject> activity);

  /// Sends `method` with `text` to the scene object of that name at the start of the next frame.
  /// Messages keep their order; one that finds no receiver is an error line, without its text.
  static void PostMessage(std::string object_name, std::string method, std::string text);
};

}  // namespace platform
