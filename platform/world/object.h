#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace platform {

class Object;
class Type;

namespace detail {

/// What every `Ref` to one object shares. It owns the object until that is destroyed.
struct Slot {
  std::unique_ptr<Object> object;
};

std::shared_ptr<Slot> Adopt(std::unique_ptr<Object> object);

[[noreturn]] void ThrowNullRef(const std::type_info& type);

}  // namespace detail

/// The base of scene objects, components and assets. Main thread only.
///
/// An object lives until it is destroyed or its last `Ref` goes; the world holds one on everything
/// in a scene. The memory of a destroyed object stays until the end of the frame, so a callback
/// that destroys its caller leaves the caller's `this` usable.
class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  /// Lists template fields and methods; see `Registration`.
  static void Describe(Type&) {}

  /// Never 0, and never used twice.
  int InstanceId() const { return instance_id_; }

  virtual const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool IsDestroyed() const { return life_ == Life::Destroyed; }

  /// Destroys the object at the end of the frame.
  void Destroy();

  /// Destroys the object inside this call. Asking again, also meanwhile, does nothing.
  void DestroyNow();

 protected:
  /// The last thing that happens to the object; references to it still work.
  virtual void Dismantle() {}

  bool IsBeingDestroyed() const { return life_ != Life::Alive; }

 private:
  template <class T>
  friend class Ref;
  friend std::shared_ptr<detail::Slot> detail::Adopt(std::unique_ptr<Object> object);

  enum class Life { Alive, Dismantling, Destroyed };

  std::weak_ptr<detail::Slot> slot_;
  std::string name_;
  int instance_id_;
  Life life_ = Life::Alive;
};

/// A reference to an object, which compares equal to null once the object is destroyed. Using a
/// null one throws `std::logic_error`.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}

  /// `Ref(this)`; null inside a constructor.
  explicit Ref(T* object)
      : slot_(object ? object->Object::slot_.lock() : nullptr), object_(object) {}

  template <class Derived>
  requires std::convertible_to<Derived*, T*> Ref(const Ref<Derived>& other)
      : slot_(other.slot_), object_(other.Get()) {}

  /// Null once the object is destroyed. Not to be kept beyond the frame.
  T* Get() const { return slot_ && slot_->object ? object_ : nullptr; }

  T* operator->() const { return &**this; }
  T& operator*() const {
    T* const object = Get();
    if (!object) detail::ThrowNullRef(typeid(T));
    return *object;
  }

  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  template <class Other>
  bool operator==(const Ref<Other>& other) const {
    return static_cast<const Object*>(Get()) == static_cast<const Object*>(other.Get());
  }

  /// Null when the object is not an `Other`.
  template <class Other>
  Ref<Other> As() const {
    return Ref<Other>(dynamic_cast<Other*>(Get()));
  }

  /// Whether no other `Ref` names the object.
  bool IsOnlyReference() const { return slot_.use_count() == 1; }

 private:
  template <class Other>
  friend class Ref;

  std::shared_ptr<detail::Slot> slot_;
  T* object_ = nullptr;
};

/// Makes an asset. Scene objects and components come from `SceneObject`.
template <class T, class... Args>
Ref<T> MakeObject(Args&&... args) {
  auto object = std::make_unique<T>(std::forward<Args>(args)...);
  T* const address = object.get();
  const auto slot = detail::Adopt(std::move(object));
  return Ref<T>(address);
}

namespace detail {

/// Destroys what `Destroy` has listed, then frees what has been destroyed.
void FinishDestruction();

}  // namespace detail
}  // namespace platform
