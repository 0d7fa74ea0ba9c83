/*
 * Decides which callbacks a component is due. Refresh compares the present state with what has
 * already run, and enabling and retiring both go through it.
 */
#include "platform/world/component.h"

#include "platform/device/console.h"
#include "platform/world/scene_object.h"
#include "platform/world/type_registry.h"
#include "platform/world/world.h"

namespace platform {

void Component::Describe(Type& type) { type.Field("enabled", &Component::enabled_); }

const std::string& Component::Name() const { return owner_ ? owner_->Name() : Object::Name(); }

void Component::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Refresh();
}

Routine Component::StartRoutine(Routine routine) {
  routine.Start(Ref<Object>(this));
  return routine;
}

void Component::Refresh() {
  const auto owner_is_active = [&] { return !retired_ && owner_ && owner_->IsActiveInScene(); };
  if (!created_ && owner_is_active()) {
    // Set first, so that a Refresh from inside OnCreate does not create it twice.
    created_ = true;
    World::AddComponent(Ref(this));
    RunGuarded([&] { OnCreate(); });
  }
  // Worked out after OnCreate, which may have disabled the component.
  const bool live = created_ && enabled_ && owner_is_active();
  if (std::exchange(live_, live) != live) RunGuarded([&] { live ? OnEnable() : OnDisable(); });
}

void Component::Retire() {
  if (std::exchange(retired_, true)) return;
  // With `retired_` set nothing counts as active, so a live component gets OnDisable before its
  // OnDestroy.
  Refresh();
  if (created_) RunGuarded([&] { OnDestroy(); });
}

void Component::Dismantle() {
  Retire();
  // No object can do without its transform.
  if (owner_ && owner_->Transform().Get() == this) owner_->DestroyNow();
  if (owner_) owner_->Detach(*this);
}

}  // namespace platform
