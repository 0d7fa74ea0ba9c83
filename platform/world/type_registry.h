#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/base/json_mapping.h"
#include "platform/world/object.h"

namespace platform {

/// Finds what a reference in a template stands for, in the order to be tried: an asset alone, or a
/// scene object followed by its transform and its components. Throws when it stands for nothing.
using ReferenceResolver = std::function<std::vector<Ref<Object>>(const Json& reference)>;

/// What is known of a class by name: how to make one, its template fields, and its methods that can
/// be called by message or by reflection. Main thread only.
class Type {
 public:
  struct Callable {
    size_t arity;
    /// `target` holds a `Ref<Object>`, or a `Ref`, plain pointer or shared pointer to the class
    /// itself; a static method ignores it. Each argument must hold exactly its parameter's type, or
    /// `std::bad_any_cast` is thrown.
    std::function<std::any(const std::any& target, std::span<const std::any> arguments)> call;
  };

  /// Null when no such class is registered.
  static const Type* Find(const std::string& name);
  static const Type* Of(const std::type_info& type);
  static const Type* Of(const Object& object) { return Of(typeid(object)); }

  /// Null for a class that is no `Object` or cannot be made without arguments.
  Ref<Object> Create() const { return create_ ? create_() : nullptr; }

  /// Throws for an unknown field, a value of the wrong kind or a reference that leads nowhere.
  void SetField(Object& object, const std::string& name, const Json& value,
                const ReferenceResolver& resolve) const;

  /// Null when there is none.
  const Callable* FindMethod(const std::string& name) const;

  // For `Describe`:

  /// A field holds what `FromJson` reads, a `Ref`, or a vector of `Ref`s.
  template <class Class, class Value>
  requires std::is_object_v<Value> Type& Field(const std::string& name, Value Class::*member) {
    fields_[name] = [member](Object& object, const Json& json, const ReferenceResolver& resolve) {
      Read(json, dynamic_cast<Class&>(object).*member, resolve);
    };
    return *this;
  }

  /// A field that is set through a method.
  template <class Class, class Value>
  Type& Field(const std::string& name, void (Class::*setter)(Value)) {
    fields_[name] = [setter](Object& object, const Json& json, const ReferenceResolver& resolve) {
      std::decay_t<Value> value{};
      Read(json, value, resolve);
      (dynamic_cast<Class&>(object).*setter)(std::move(value));
    };
    return *this;
  }

  template <class Result, class... Parameters>
  Type& Method(const std::string& name, Result (*function)(Parameters...)) {
    return AddMethod<Parameters...>(
        name, [function](const std::any&, auto&&... values) { return function(values...); });
  }

  template <class Class, class Result, class... Parameters>
  Type& Method(const std::string& name, Result (Class::*method)(Parameters...)) {
    return AddInstanceMethod<Class, Parameters...>(name, method);
  }

  template <class Class, class Result, class... Parameters>
  Type& Method(const std::string& name, Result (Class::*method)(Parameters...) const) {
    return AddInstanceMethod<Class, Parameters...>(name, method);
  }

 private:
  template <class T>
  friend struct Registration;

  static Type& Register(const std::string& name, const std::type_info& type);

  template <class Value>
  static void Read(const Json& json, Value& value, const ReferenceResolver&) {
    FromJson(json, value);
  }

  template <class T>
  static void Read(const Json& json, Ref<T>& value, const ReferenceResolver& resolve) {
    if (json.IsNull()) return;
    for (const Ref<Object>& candidate : resolve(json)) {
      if ((value = candidate.As<T>())) return;
    }
    throw std::invalid_argument("it refers to something of another type");
  }

  template <class T>
  static void Read(const Json& json, std::vector<Ref<T>>& values,
                   const ReferenceResolver& resolve) {
    values.clear();
    for (const Json& item : json.AsArray()) Read(item, values.emplace_back(), resolve);
  }

  template <class Class>
  static Class& Target(const std::any& target) {
    Class* object = nullptr;
    if (const auto* plain = std::any_cast<Class*>(&target)) object = *plain;
    if (const auto* shared = std::any_cast<std::shared_ptr<Class>>(&target)) object = shared->get();
    if constexpr (std::is_base_of_v<Object, Class>) {
      if (const auto* exact = std::any_cast<Ref<Class>>(&target)) object = exact->Get();
      if (const auto* base = std::any_cast<Ref<Object>>(&target)) object = base->As<Class>().Get();
    }
    if (!object) throw std::invalid_argument("the method needs an object of its class");
    return *object;
  }

  template <class Class, class... Parameters, class Member>
  Type& AddInstanceMethod(const std::string& name, Member method) {
    return AddMethod<Parameters...>(name, [method](const std::any& target, auto&&... values) {
      return (Target<Class>(target).*method)(values...);
    });
  }

  template <class... Parameters, class Function>
  Type& AddMethod(const std::string& name, Function function) {
    methods_[name] = {sizeof...(Parameters), [function](const std::any& target, auto arguments) {
                        return Call<std::decay_t<Parameters>...>(
                            function, target, arguments, std::index_sequence_for<Parameters...>());
                      }};
    return *this;
  }

  template <class... Values, class Function, size_t... kIndex>
  static std::any Call(const Function& function, const std::any& target,
                       std::span<const std::any> arguments, std::index_sequence<kIndex...>) {
    if (arguments.size() != sizeof...(Values)) {
      throw std::invalid_argument("wrong number of arguments");
    }
    const auto call = [&] {
      return function(target, std::any_cast<const Values&>(arguments[kIndex])...);
    };
    if constexpr (std::is_void_v<decltype(call())>) {
      call();
      return {};
    } else {
      return call();
    }
  }

  Ref<Object> (*create_)() = nullptr;
  std::map<std::string, std::function<void(Object&, const Json&, const ReferenceResolver&)>>
      fields_;
  std::map<std::string, Callable> methods_;
};

/// Defined at namespace scope, makes `T` known by name when its library or module loads; a later
/// class of the same name takes the name over. `T::Describe` lists the fields and methods, and
/// starts by calling that of its base:
///
///     void SimpleRotator::Describe(platform::Type& type) {
///       Component::Describe(type);
///       type.Field("speed", &SimpleRotator::speed);
///     }
///     const platform::Registration<SimpleRotator> kSimpleRotator("SimpleRotator");
template <class T>
struct Registration {
  explicit Registration(const std::string& name) {
    Type& type = Type::Register(name, typeid(T));
    if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>) {
      type.create_ = []() -> Ref<Object> { return MakeObject<T>(); };
    }
    T::Describe(type);
  }
};

}  // namespace platform
