/*
 * Drives two callback queues from one endless routine, which wakes at the end of each frame and
 * runs first the end-of-frame callbacks, then the delayed ones that are due. `Initialize` starts
 * that routine on the shared host component and `Terminate` stops it; repeated calls of either
 * change nothing.
 */
#include "client/core/coroutine_manager.h"

#include <utility>

#include "client/core/coroutine_behaviour.h"
#include "platform/device/console.h"
#include "platform/world/clock.h"

namespace ZR {

void CoroutineManager::Initialize() {
  if (std::exchange(m_bInitialized, true)) return;
  DropCallbacks();
  m_EndFrameRoutine = CoroutineBehaviour::Instance()->StartRoutine(ProcessCoroutineEndFrame());
}

void CoroutineManager::Terminate() {
  if (!std::exchange(m_bInitialized, false)) return;
  DropCallbacks();
  m_EndFrameRoutine.Stop();
  // Emptied first, so the loop walks a list of its own; the routine started last stops first.
  const auto kept = std::exchange(m_LoadedEnumerator, {});
  for (auto routine = kept.rbegin(); routine != kept.rend(); ++routine) routine->Stop();
}

void CoroutineManager::InvokeEndFrame(std::function<void()> callback) {
  m_EndFrameCoroutineList.push_back({std::move(callback)});
}

void CoroutineManager::Invoke(std::function<void()> callback, float delaySeconds) {
  m_SecondsCoroutineList.push_back(
      {std::move(callback), platform::Clock::GameTime() + delaySeconds});
}

void CoroutineManager::StartCoroutine(platform::Routine routine, bool autoRelease) {
  CoroutineBehaviour::Instance()->StartRoutine(routine);
  if (!autoRelease) return;
  m_LoadedEnumerator.push_back(std::move(routine));
  // Prunes ended routines on each such start, which keeps the list from growing forever.
  std::erase_if(m_LoadedEnumerator, [](const auto& kept) { return !kept.IsRunning(); });
}

void CoroutineManager::StopCoroutine(platform::Routine routine) {
  std::erase(m_LoadedEnumerator, routine);
  routine.Stop();
}

platform::Routine CoroutineManager::ProcessCoroutineEndFrame() {
  while (true) {
    co_await platform::EndOfFrame();
    m_bDropped = false;
    RunEndFrameCallbacks();
    RunDelayedCallbacks();
  }
}

void CoroutineManager::RunEndFrameCallbacks() {
  // The count is fixed beforehand, so a callback queued during the pass waits for the next frame.
  for (size_t left = m_EndFrameCoroutineList.size(); left > 0 && !m_bDropped; --left) {
    const auto callback = std::move(m_EndFrameCoroutineList.front().Callback);
    m_EndFrameCoroutineList.pop_front();
    if (callback) platform::RunGuarded(callback);
  }
}

void CoroutineManager::RunDelayedCallbacks() {
  // Going backwards, an erase shifts only entries already visited, and newly queued ones land
  // behind the index. After a drop the index would be stale, so the flag ends the loop.
  for (size_t i = m_SecondsCoroutineList.size(); i-- > 0 && !m_bDropped;) {
    if (!(platform::Clock::GameTime() > m_SecondsCoroutineList[i].NextTimePoint)) continue;
    // Moved out and erased before it runs, because the callback may itself change the list.
    const auto callback = std::move(m_SecondsCoroutineList[i].Callback);
    m_SecondsCoroutineList.erase(m_SecondsCoroutineList.begin() + i);
    if (callback) platform::RunGuarded(callback);
  }
}

void CoroutineManager::DropCallbacks() {
  m_bDropped = true;
  m_EndFrameCoroutineList.clear();
  m_SecondsCoroutineList.clear();
}

}  // namespace ZR
