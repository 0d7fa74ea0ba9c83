/*
 * Finds which collision boxes overlap which trigger boxes once a frame, and tells listeners what
 * changed. Each live box is turned into a world-space volume and tested against the triggers'
 * volumes; the resulting contacts are compared with those of the previous frame. Pairs that are
 * gone are reported as leaving, then new ones as entering.
 */
#include "platform/stage/collision_box.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>
#include <map>

#include "platform/device/console.h"
#include "platform/stage/live_set.h"
#include "platform/world/frame.h"
#include "platform/world/scene_object.h"
#include "platform/world/type_registry.h"

namespace platform {
namespace {

// A box in world space, where a scaled parent may have skewed it.
struct Volume {
  explicit Volume(const CollisionBox& box) {
    const Matrix4 to_world = box.Owner()->Transform()->LocalToWorld();
    center = to_world * Vector4(box.Center(), 1);
    // Column i of the matrix is the box's own axis i in world space. A size of 2 on an axis scaled
    // by 3 gives a half edge of length 3.
    for (int i = 0; i < 3; ++i) half_edges[i] = Vector3(to_world[i]) * (box.Size()[i] / 2);
  }

  // Half the length of the box's shadow on `axis`, multiplied by the length of `axis`. It need not
  // be normalized, because `Overlap` scales the distance alike.
  float ReachAlong(Vector3 axis) const {
    float reach = 0;
    for (const Vector3& edge : half_edges) reach += std::abs(glm::dot(edge, axis));
    return reach;
  }

  Vector3 center;
  std::array<Vector3, 3> half_edges;
};

// Two boxes are apart exactly when their shadows are, on some axis square to two of their edges.
bool Overlap(const Volume& a, const Volume& b) {
  // Numbers the edges of both boxes 0 to 5. The 15 pairs give the three face normals of each box
  // and the nine crossings between them.
  const auto edge = [&](int i) { return i < 3 ? a.half_edges[i] : b.half_edges[i - 3]; };
  bool has_extent = false;
  for (int i = 0; i < 6; ++i) {
    for (int j = i + 1; j < 6; ++j) {
      const Vector3 axis = glm::cross(edge(i), edge(j));
      // Parallel or zero edges span no axis.
      if (axis == Vector3(0)) continue;
      has_extent = true;
      const float distance = std::abs(glm::dot(b.center - a.center, axis));
      // Two unit boxes whose centers are 1 apart give an axis of length 0.25, a distance of 0.25
      // and reaches of 0.125 each: touching, so apart. Requiring a positive distance keeps two
      // flat boxes in the same plane from being parted by their zero thickness.
      if (distance > 0 && distance >= a.ReachAlong(axis) + b.ReachAlong(axis)) return false;
    }
  }
  // False when no two edges spanned an axis, as with two boxes shrunk to points.
  return has_extent;
}

struct Contact {
  // The trigger's object, which is still there to be told when only the trigger is destroyed.
  Ref<SceneObject> owner;
  Ref<CollisionBox> other;
};

// By the instance ids of the trigger and of the other box.
using Contacts = std::map<std::pair<int, int>, Contact>;

Contacts FindContacts() {
  std::vector<std::pair<Ref<CollisionBox>, Volume>> others;
  // Each volume is computed once and reused for every trigger. Trigger boxes are not in this set,
  // as they enter themselves in their own.
  for (const auto& box : LiveSet<CollisionBox>::Snapshot()) others.emplace_back(box, Volume(*box));
  Contacts contacts;
  if (others.empty()) return contacts;
  for (const auto& trigger : LiveSet<TriggerBox>::Snapshot()) {
    const Volume volume(*trigger);
    for (const auto& [other, other_volume] : others) {
      if (other->Owner() == trigger->Owner() || !Overlap(volume, other_volume)) continue;
      contacts[{trigger->InstanceId(), other->InstanceId()}] = {trigger->Owner(), other};
    }
  }
  return contacts;
}

enum class Change { Enter, Leave };

void Report(const Contact& contact, Change change) {
  if (!contact.owner) return;
  // Goes through a copy, since a listener may add or remove components.
  for (const auto& component : std::vector(contact.owner->Components())) {
    auto* const listener = dynamic_cast<TriggerListener*>(component.Get());
    if (!listener) continue;
    // A leaving is told even to a component that is no longer live, so it can undo what the
    // entering began. An entering needs both sides to be there still, which an earlier handler may
    // have changed.
    if (change == Change::Leave) {
      RunGuarded([&] { listener->OnBoxLeave(contact.other); });
    } else if (component->IsLive() && contact.other) {
      RunGuarded([&] { listener->OnBoxEnter(contact.other); });
    }
  }
}

void ReportContacts() {
  Contacts& now = Immortal<Contacts>();
  // The new contacts are stored before any listener runs, so what listeners move or destroy shows
  // up in the next frame's comparison.
  const Contacts before = std::exchange(now, FindContacts());
  for (const auto& [ids, contact] : before) {
    if (!now.contains(ids)) Report(contact, Change::Leave);
  }
  for (const auto& [ids, contact] : now) {
    if (!before.contains(ids)) Report(contact, Change::Enter);
  }
}

const FrameTask kReportContacts(FrameStep::Triggers, ReportContacts);

}  // namespace

const Registration<CollisionBox> kCollisionBox("CollisionBox");
const Registration<TriggerBox> kTriggerBox("TriggerBox");

void CollisionBox::Describe(Type& type) {
  Component::Describe(type);
  type.Field("center", &CollisionBox::center_).Field("size", &CollisionBox::size_);
}

void CollisionBox::OnEnable() { LiveSet<CollisionBox>::Add(this); }

void CollisionBox::OnDisable() { LiveSet<CollisionBox>::Remove(this); }

// Does not call the base version, which would enter the trigger as a collision box and let it set
// off other triggers.
void TriggerBox::OnEnable() { LiveSet<TriggerBox>::Add(this); }

void TriggerBox::OnDisable() { LiveSet<TriggerBox>::Remove(this); }

}  // namespace platform
