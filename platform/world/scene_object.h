#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/world/component.h"
#include "platform/world/transform.h"

namespace platform {

/// Whether a search enters objects that are not active in the scene.
enum class Inactive { Skip, Include };

/// What tools must leave alone. The bits combine; a running game has no use for them.
enum ObjectFlags : unsigned {
  kNotSavedInScene = 4,
  kNotSavedInBuild = 16,
  kNotSweptWhenUnused = 32
};

/// A named node of the scene, which carries components. Destroying it destroys them and its
/// descendants.
class SceneObject final : public Object {
 public:
  /// A new, active object.
  static Ref<SceneObject> Create(std::string name,
                                 const Ref<platform::Transform>& parent = nullptr);

  /// The first active object of that name anywhere in the scene. With a "/" in it, the name is a
  /// path from a root.
  static Ref<SceneObject> Find(std::string_view name);

  /// The active object at a path from a root: "Entry", "UIUpdateCanvas/errorPage".
  static Ref<SceneObject> FindByPath(std::string_view path);

  /// The objects without a parent, active or not, oldest first.
  static std::vector<Ref<SceneObject>> Roots();

  /// Every `T` on the active objects of the scene, parents before children.
  template <class T>
  static std::vector<Ref<T>> FindComponents() {
    std::vector<Ref<T>> found;
    for (const auto& root : Roots()) root->CollectComponents(Inactive::Skip, found);
    return found;
  }

  /// The first of `FindComponents`, or null.
  template <class T>
  static Ref<T> FindComponent() {
    const auto found = FindComponents<T>();
    return found.empty() ? nullptr : found.front();
  }

  const Ref<platform::Transform>& Transform() const { return transform_; }

  /// The names from the root down, joined by "/".
  std::string Path() const;

  /// The object's own switch.
  bool IsActive() const { return active_; }
  void SetActive(bool active);

  /// Its own switch and those of all its ancestors are on.
  bool IsActiveInScene() const;

  /// From 0 to 31; any other throws `std::out_of_range`.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  /// `ObjectFlags`; none at first.
  unsigned Flags() const { return flags_; }
  void SetFlags(unsigned flags) { flags_ = flags; }

  /// Loading a scene spares this object for as long as it is a root.
  void KeepAcrossScenes() { kept_across_scenes_ = true; }
  bool IsKeptAcrossScenes() const { return kept_across_scenes_; }

  template <class T>
  Ref<T> AddComponent() {
    const Ref<T> component = MakeObject<T>();
    Attach(component);
    static_cast<Component&>(*component).Refresh();
    return component;
  }

  /// The first component that is a `T`, or null.
  template <class T>
  Ref<T> GetComponent() const {
    for (const auto& component : components_) {
      if (auto found = component.template As<T>()) return found;
    }
    return nullptr;
  }

  template <class T>
  Ref<T> GetOrAddComponent() {
    const Ref<T> component = GetComponent<T>();
    return component ? component : AddComponent<T>();
  }

  /// In the order they were added, without the transform. Copy the list before calling anything
  /// that may change it.
  const std::vector<Ref<Component>>& Components() const { return components_; }

  /// Appends every `T` of this object and its descendants to `found`, parents before children.
  template <class T>
  void CollectComponents(Inactive inactive, std::vector<Ref<T>>& found) const {
    if (inactive == Inactive::Skip && !IsActiveInScene()) return;
    for (const auto& component : components_) {
      if (auto match = component.template As<T>()) found.push_back(std::move(match));
    }
    for (const auto& child : transform_->Children()) {
      child->Owner()->CollectComponents(inactive, found);
    }
  }

  template <class T>
  std::vector<Ref<T>> ComponentsInTree(Inactive inactive) const {
    std::vector<Ref<T>> found;
    CollectComponents(inactive, found);
    return found;
  }

  /// Calls the registered method of that name on every component that has one; `argument` goes to
  /// those that take one. No receiver at all is an error line.
  void SendMessage(const std::string& method, const std::any& argument = {});

 protected:
  void Dismantle() override;

 private:
  friend class Component;
  friend class platform::Transform;
  friend class Template;

  void Attach(const Ref<Component>& component);
  void Detach(const Component& component);

  /// Tells the components of the whole subtree that their activity may have changed.
  void Refresh();

  Ref<platform::Transform> transform_;
  std::vector<Ref<Component>> components_;
  int layer_ = 0;
  unsigned flags_ = 0;
  bool active_ = true;
  bool kept_across_scenes_ = false;
};

}  // namespace platform
