/*
 * Helpers for scene trees and for numbers shown on screens. The tree functions walk an object's
 * children recursively, and moving a child to a new parent ends by putting its whole tree on that
 * parent's layer. The text functions keep no state and depend only on their arguments.
 */
#include "client/ui/qv_ui_helper.h"

#include <fmt/core.h>

#include <cmath>

#include "platform/stage/layer_table.h"

namespace QVLib::UI {
namespace {

using platform::Ref;
using platform::SceneObject;
using platform::Transform;

// Converting NaN, or more than an int holds, would be undefined.
int CutToSteps(float channel) {
  // The cast drops the fraction: 0.5 gives 127.5 and so 127.
  const float steps = channel * 255;
  return std::abs(steps) < 0x1p31f ? static_cast<int>(steps) : 0;
}

}  // namespace

std::string QVUIHelper::RGB2Hex(platform::Color color) {
  return RGB2Hex(CutToSteps(color.r), CutToSteps(color.g), CutToSteps(color.b));
}

std::string QVUIHelper::RGB2Hex(int r, int g, int b) {
  // Two digits are a minimum, so 5 becomes "05" and 256 becomes "100". As unsigned, a negative
  // value prints as its bit pattern instead of with a minus sign: -1 gives "ffffffff".
  return fmt::format("{:02x}{:02x}{:02x}", static_cast<unsigned>(r), static_cast<unsigned>(g),
                     static_cast<unsigned>(b));
}

void QVUIHelper::SetLayer(const Ref<SceneObject>& obj, const std::string& layerName) {
  if (const auto layer = platform::LayerTable::Find(layerName)) {
    SetLayer(obj, *layer);
  } else {
    platform::Console::Error(obj->Path() + ": there is no layer " + layerName);
  }
}

void QVUIHelper::SetLayer(const Ref<SceneObject>& obj, int layId) {
  obj->SetLayer(layId);
  for (const auto& child : obj->Transform()->Children()) SetLayer(child->Owner(), layId);
}

Ref<Transform> QVUIHelper::FindDeepChild(const Ref<SceneObject>& _target,
                                         std::string_view _childName) {
  // The whole name or path is tried at this level before going deeper, so a direct child wins over
  // a deeper one of the same name.
  if (auto found = _target->Transform()->Find(_childName)) return found;
  for (const auto& child : _target->Transform()->Children()) {
    if (auto found = FindDeepChild(child->Owner(), _childName)) return found;
  }
  return nullptr;
}

void QVUIHelper::AddChildToTarget(Ref<Transform> target, Ref<Transform> child) {
  // Read before the move, since a component woken by it could destroy the target as well.
  const int layer = target->Owner()->Layer();
  child->SetParent(target);
  // The move may have woken a component that destroyed it.
  if (!child) return;
  // Local values are relative to the parent, so they are reset only after the child has its new
  // one.
  child->SetLocalScale({1, 1, 1});
  child->SetLocalPosition({0, 0, 0});
  child->SetLocalAngles({0, 0, 0});
  SetLayer(child->Owner(), layer);
}

void QVUIHelper::DestroyAllChildren(const Ref<Transform>& root) {
  for (const auto& child : root->Children()) child->Owner()->Destroy();
}

std::string QVUIHelper::GetSNDisplay(float value) {
  // The limits themselves are excluded: exactly ten million still prints as "10000000". Negative
  // values are never shortened.
  if (value > 1e10f) return platform::FormatNumber(value / 1e9f, "0.00") + "B";
  if (value > 1e7f) return platform::FormatNumber(value / 1e6f, "0.00") + "M";
  return platform::FormatNumber(value, "0");
}

std::string QVUIHelper::GetRecoverString(int recoverSec) {
  return fmt::format("{0}:{1}", recoverSec / 60, recoverSec % 60);
}

std::string QVUIHelper::FormatSecDisplay(int totalSec) {
  const int hours = totalSec / 3600;
  // For 3725 seconds, 3725 % 3600 leaves 125, which is 2 minutes, and the seconds are 5: "1:2:5".
  const int minutes = totalSec % 3600 / 60;
  const int seconds = totalSec % 60;
  if (hours != 0) return fmt::format("{0}:{1}:{2}", hours, minutes, seconds);
  if (seconds > 9) return fmt::format("{0}:{1}", minutes, seconds);
  return fmt::format("{0}:0{1}", minutes, seconds);
}

}  // namespace QVLib::UI
