/*
 * Numbers objects and ends their lives in stages. Destroy only queues an object, DestroyNow
 * dismantles it and takes it out of its slot, and FinishDestruction frees the memory.
 */
#include "platform/world/object.h"

#include <stdexcept>
#include <vector>

#include "platform/base/immortal.h"
#include "platform/base/text.h"

namespace platform {
namespace {

struct Lifetimes {
  unsigned last_instance_id = 0;
  std::vector<Ref<Object>> doomed;
  std::vector<std::unique_ptr<Object>> destroyed;
};

}  // namespace

Object::Object() : instance_id_(static_cast<int>(++Immortal<Lifetimes>().last_instance_id)) {}

void Object::Destroy() { Immortal<Lifetimes>().doomed.emplace_back(this); }

void Object::DestroyNow() {
  const auto slot = slot_.lock();
  // The check of `life_` stops a call that comes back here from inside Dismantle.
  if (!slot || life_ != Life::Alive) return;
  life_ = Life::Dismantling;
  Dismantle();
  life_ = Life::Destroyed;
  // Kept rather than freed, since one of the object's own methods may still be running.
  Immortal<Lifetimes>().destroyed.push_back(std::move(slot->object));
}

namespace detail {

std::shared_ptr<Slot> Adopt(std::unique_ptr<Object> object) {
  auto slot = std::make_shared<Slot>();
  object->slot_ = slot;
  slot->object = std::move(object);
  return slot;
}

void ThrowNullRef(const std::type_info& type) {
  throw std::logic_error("use of a " + DottedName(type) + " that is null or destroyed");
}

void FinishDestruction() {
  auto& lifetimes = Immortal<Lifetimes>();
  // Both a destruction callback and a destructor may destroy more.
  while (!lifetimes.doomed.empty() || !lifetimes.destroyed.empty()) {
    // The list is emptied before the loop, because destroying an object may add to it.
    for (const Ref<Object>& object : std::exchange(lifetimes.doomed, {})) {
      if (object) object->DestroyNow();
    }
    std::exchange(lifetimes.destroyed, {}).clear();
  }
}

}  // namespace detail
}  // namespace platform
