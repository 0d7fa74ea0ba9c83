/*
 * Keeps the scene's tree and carries changes through it. The links between parents and children
 * lie in the transforms, while objects without a parent are listed by `World`; searches and paths
 * cross from object to transform and back. Changes of activity run down a subtree through
 * `Refresh`, and destruction through `Dismantle`. Both work on copied lists of components, since a
 * callback may add, remove or destroy some of them.
 */
#include "platform/world/scene_object.h"

#include <stdexcept>

#include "platform/device/console.h"
#include "platform/world/type_registry.h"
#include "platform/world/world.h"

namespace platform {
namespace {

Ref<SceneObject> FindByName(const Ref<SceneObject>& object, std::string_view name) {
  // The object's own switch is enough here, because the descent from a root has already turned
  // back at any inactive ancestor.
  if (!object->IsActive()) return nullptr;
  if (object->Name() == name) return object;
  for (const auto& child : object->Transform()->Children()) {
    if (auto found = FindByName(child->Owner(), name)) return found;
  }
  return nullptr;
}

}  // namespace

Ref<SceneObject> SceneObject::Create(std::string name, const Ref<platform::Transform>& parent) {
  const auto object = MakeObject<SceneObject>();
  object->SetName(std::move(name));
  object->transform_ = MakeObject<platform::Transform>();
  object->transform_->owner_ = object;
  if (parent) {
    object->transform_->parent_ = parent;
    parent->children_.push_back(object->transform_);
  } else {
    World::AddRoot(object);
  }
  return object;
}

Ref<SceneObject> SceneObject::Find(std::string_view name) {
  if (name.find('/') != name.npos) return FindByPath(name);
  for (const auto& root : World::Roots()) {
    if (auto found = FindByName(root, name)) return found;
  }
  return nullptr;
}

Ref<SceneObject> SceneObject::FindByPath(std::string_view path) {
  const size_t slash = path.find('/');
  for (const auto& root : World::Roots()) {
    // For "UIUpdateCanvas/errorPage" the root is "UIUpdateCanvas" and the rest "errorPage". A
    // matching root without an active object at the rest does not end the search, as another may
    // share its name.
    if (root->Name() != path.substr(0, slash)) continue;
    const auto found =
        slash == path.npos ? root->transform_ : root->transform_->Find(path.substr(slash + 1));
    if (found && found->Owner()->IsActiveInScene()) return found->Owner();
  }
  return nullptr;
}

std::vector<Ref<SceneObject>> SceneObject::Roots() { return World::Roots(); }

std::string SceneObject::Path() const {
  const auto& parent = transform_->Parent();
  return parent ? parent->Owner()->Path() + "/" + Name() : Name();
}

void SceneObject::SetActive(bool active) {
  if (std::exchange(active_, active) != active) Refresh();
}

bool SceneObject::IsActiveInScene() const {
  // The transform reads as null once it is destroyed, so a destroyed object counts as inactive.
  if (!active_ || !transform_) return false;
  const auto& parent = transform_->Parent();
  return !parent || parent->Owner()->IsActiveInScene();
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range("no layer " + std::to_string(layer));
  layer_ = layer;
}

void SceneObject::SendMessage(const std::string& method, const std::any& argument) {
  bool received = false;
  for (const auto& component : std::vector(components_)) {
    const Type* type = component ? Type::Of(*component) : nullptr;
    const Type::Callable* callable = type ? type->FindMethod(method) : nullptr;
    if (!callable) continue;
    // Set before the call, so a receiver that throws still counts as one.
    received = true;
    RunGuarded([&] {
      callable->call(Ref<Object>(component), {&argument, callable->arity == 0 ? 0u : 1u});
    });
  }
  if (!received) Console::Error("The message " + method + " has no receiver on " + Name());
}

void SceneObject::Attach(const Ref<Component>& component) {
  if (IsBeingDestroyed()) throw std::logic_error(Name() + " is destroyed and takes no component");
  // `OnAttach` comes last so that it can already find the owner, and itself in the list.
  // Activation is left to a later `Refresh`, which lets `Template` set fields in between.
  component->owner_ = Ref(this);
  components_.push_back(component);
  component->OnAttach();
}

void SceneObject::Detach(const Component& component) {
  std::erase_if(components_, [&](const auto& other) { return other.Get() == &component; });
}

void SceneObject::Refresh() {
  for (const auto& component : ComponentsInTree<Component>(Inactive::Include)) {
    if (component) component->Refresh();
  }
}

void SceneObject::Dismantle() {
  // Every component of the subtree hears of its end while all the others can still be used.
  for (const auto& component : ComponentsInTree<Component>(Inactive::Include)) {
    if (component) component->Retire();
  }
  while (!transform_->children_.empty()) {
    const auto child = transform_->children_.back();
    child->Owner()->DestroyNow();
    // A child whose own destruction led here outlives this object by a moment.
    if (child && child->parent_ == transform_) child->Unlink();
  }
  // Emptied first, so that a `Detach` during the loop cannot disturb it.
  for (const auto& component : std::exchange(components_, {})) {
    if (component) component->DestroyNow();
  }
  // The transform goes last, as components may still use it while they are destroyed.
  transform_->Unlink();
  transform_->DestroyNow();
}

}  // namespace platform
