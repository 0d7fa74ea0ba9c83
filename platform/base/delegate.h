#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

template <class Signature>
class Delegate;

/// A callback that can be found again. Two delegates are equal when they name the same function, or
/// the same method of the same target; one made from a lambda is equal to its own copies only.
template <class Result, class... Args>
class Delegate<Result(Args...)> {
 public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}

  template <class Callable>
  requires(!std::is_same_v<Callable, Delegate> && std::is_invocable_v<Callable&, Args...>)
      Delegate(Callable callable) {
    Function function(callable);
    if (!function) return;
    function_ = std::make_shared<const Function>(std::move(function));
    if constexpr (std::is_pointer_v<Callable>) {
      RememberMethod(callable);
    } else {
      target_ = function_.get();
    }
  }

  /// `target` is anything that points. Through a `Ref` the call is skipped once the object is
  /// destroyed; a plain pointer must outlive the delegate's last call.
  template <class Target, class Method>
  requires std::is_member_function_pointer_v<Method> Delegate(Target target, Method method)
      : target_(std::addressof(*target)) {
    RememberMethod(method);
    function_ = std::make_shared<const Function>([target, method](Args... args) {
      if (!target) return Result();
      return static_cast<Result>(std::invoke(method, *target, std::forward<Args>(args)...));
    });
  }

  /// An empty delegate answers `Result()`. The callback may overwrite or drop this delegate.
  Result operator()(Args... args) const {
    const auto function = function_;
    return function ? (*function)(std::forward<Args>(args)...) : Result();
  }

  explicit operator bool() const { return function_ != nullptr; }

  bool operator==(const Delegate& other) const {
    return target_ == other.target_ && method_ == other.method_;
  }

 private:
  using Function = std::function<Result(Args...)>;

  template <class Method>
  void RememberMethod(Method method) {
    static_assert(sizeof method <= sizeof method_);
    std::memcpy(method_.data(), &method, sizeof method);
  }

  std::shared_ptr<const Function> function_;
  const void* target_ = nullptr;
  std::array<std::byte, 2 * sizeof(void*)> method_{};
};

}  // namespace platform
