/*
 * Shows a pooled effect on the tile that a collider has entered and takes it back on leaving. The
 * static ms_CurrentActive links the tiles: entering one makes the previous one leave. It is not
 * reset by leaving, only by OnClear or the setter.
 */
#include "client/scene/hex_collider.h"

#include "client/resource/object_manager.h"
#include "platform/world/type_registry.h"

const platform::Registration<HexCollider> kHexCollider("HexCollider");

platform::Ref<HexCollider> HexCollider::ms_CurrentActive;

void HexCollider::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("Index", &HexCollider::Index)
      .Field("IsActive", &HexCollider::m_bIsActive)
      .Field("TriggerLayer", &HexCollider::m_nTriggerLayer)
      .Field("EffectAssetPath", &HexCollider::m_EffectAssetPath);
}

void HexCollider::ExitActiveMode() {
  m_bIsActive = false;
  OnClear();
}

void HexCollider::OnClear() {
  m_bIsEnter = false;
  ms_CurrentActive = nullptr;
  OnClearFx();
}

void HexCollider::OnClearFx() {
  // The member is emptied before the release, so a repeated call does nothing.
  if (const auto effect = std::exchange(m_EffectAsset, nullptr)) {
    ZR::ObjectManager::Instance().ReleaseObject(effect);
  }
}

void HexCollider::OnBoxEnter(const platform::Ref<platform::CollisionBox>& other) {
  if (!m_bIsActive || m_bIsEnter || ms_bHasEnterCollider) return;
  // With the mask 6, binary 110, layers 1 and 2 pass: 6 >> 2 is 1. Layer 3 gives 0 and is ignored.
  if (!(static_cast<uint32_t>(m_nTriggerLayer) >> other->Owner()->Layer() & 1)) return;

  const platform::Vector3 position = Owner()->Transform()->Position();
  m_EffectAsset = ZR::ObjectManager::Instance().Instantiate(m_EffectAssetPath);
  if (m_EffectAsset) m_EffectAsset->Transform()->SetPosition(position);
  m_bIsEnter = true;

  const auto previous = std::exchange(ms_CurrentActive, platform::Ref(this));
  if (previous && previous.Get() != this) previous->Leave();
}

void HexCollider::OnBoxLeave(const platform::Ref<platform::CollisionBox>&) { Leave(); }

void HexCollider::Leave() {
  if (!m_bIsActive || !m_bIsEnter) return;
  m_bIsEnter = false;
  OnClearFx();
}
