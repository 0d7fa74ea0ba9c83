#pragma once

#include <cstdint>
#include <string>

#include "platform/stage/collision_box.h"
#include "platform/world/scene_object.h"

/// A tile, beside a `platform::TriggerBox`, that shows a pooled effect while a collider of chosen
/// layers is in it. Entering a tile takes the effect from the one entered before.
///
/// Template fields: "Index", "IsActive", "TriggerLayer" and "EffectAssetPath".
class HexCollider final : public platform::Component, public platform::TriggerListener {
 public:
  static void Describe(platform::Type& type);

  /// The tile entered last.
  static const platform::Ref<HexCollider>& CurrentActive() { return ms_CurrentActive; }
  static void SetCurrentActive(platform::Ref<HexCollider> tile) { ms_CurrentActive = tile; }

  /// While it is set, no tile reacts to an entering collider.
  static bool HasEnterCollider() { return ms_bHasEnterCollider; }
  static void SetHasEnterCollider(bool value) { ms_bHasEnterCollider = value; }

  /// Whether the tile reacts to colliders at all.
  bool IsActive() const { return m_bIsActive; }
  void SetIsActive(bool active) { m_bIsActive = active; }

  /// Bit n stands for the layer n.
  int32_t TriggerLayer() const { return m_nTriggerLayer; }
  void SetTriggerLayer(int32_t mask) { m_nTriggerLayer = mask; }

  const std::string& EffectAssetPath() const { return m_EffectAssetPath; }
  void SetEffectAssetPath(std::string path) { m_EffectAssetPath = std::move(path); }

  bool IsEnter() const { return m_bIsEnter; }
  void SetIsEnter(bool entered) { m_bIsEnter = entered; }

  /// Only kept for the game logic, like `Index`.
  bool HasTriggerEnter() const { return m_bHasTriggerEnter; }
  void SetHasTriggerEnter(bool value) { m_bHasTriggerEnter = value; }

  void EnterActiveMode() { m_bIsActive = true; }
  void ExitActiveMode();

  /// Leaves the tile and forgets `CurrentActive`, whichever tile that is.
  void OnClear();

  /// Gives the effect back to the object manager.
  void OnClearFx();

  void OnTriggerImpact(const platform::Ref<platform::CollisionBox>& /*other*/) {}

  void OnBoxEnter(const platform::Ref<platform::CollisionBox>& other) override;

  /// Any collider's leaving counts, whatever its layer.
  void OnBoxLeave(const platform::Ref<platform::CollisionBox>& other) override;

  int Index = 0;

 private:
  void Leave();

  static platform::Ref<HexCollider> ms_CurrentActive;
  static inline bool ms_bHasEnterCollider = false;

  std::string m_EffectAssetPath;
  platform::Ref<platform::SceneObject> m_EffectAsset;
  int32_t m_nTriggerLayer = 0;
  bool m_bIsActive = false;
  bool m_bIsEnter = false;
  bool m_bHasTriggerEnter = false;
};
