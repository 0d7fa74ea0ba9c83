#include "client/core/renderer_timer_manager.h"

#include <utility>

#include "platform/device/console.h"

namespace Vantorel {

void RendererTimerManager::Initialize() {
  if (std::exchange(m_bInitialized, true)) return;
  DropTimers();
  m_TimeEntityPool = ClassObjectPool<TimeEntity>(kPoolSize);
  m_nUpdateTimer = 0;
}

void RendererTimerManager::Terminate() {
  m_bInitialized = false;
  DropTimers();
}

void RendererTimerManager::Invoke(platform::Delegate<void()> function, int time) {
  auto entity = m_TimeEntityPool.Spawn();
  *entity = {std::move(function), m_nUpdateTimer + time};
  m_TimeEntityList.push_back(std::move(entity));
}

void RendererTimerManager::CancelInvoke(const platform::Delegate<void()>& function) {
  if (!function) return;
  const auto cancelled = function;
  for (size_t i = m_TimeEntityList.size(); i-- > 0;) {
    if (m_TimeEntityList[i]->Function == cancelled) Remove(i);
  }
}

void RendererTimerManager::OnUpdate(int nUpdateDelta) {
  m_nUpdateTimer += nUpdateDelta;
  for (m_nUnvisited = m_TimeEntityList.size(); m_nUnvisited > 0;) {
    const TimeEntity& entity = *m_TimeEntityList[--m_nUnvisited];
    if (entity.Time > m_nUpdateTimer) continue;
    const auto function = entity.Function;
    Remove(m_nUnvisited);
    platform::RunGuarded(function);
  }
}

void RendererTimerManager::Remove(size_t index) {
  auto entity = std::move(m_TimeEntityList[index]);
  m_TimeEntityList.erase(m_TimeEntityList.begin() + index);
  if (index < m_nUnvisited) --m_nUnvisited;
  entity->Function = nullptr;
  m_TimeEntityPool.Recycle(std::move(entity));
}

void RendererTimerManager::DropTimers() {
  m_nUnvisited = 0;
  m_TimeEntityList.clear();
}

}  // namespace Vantorel
