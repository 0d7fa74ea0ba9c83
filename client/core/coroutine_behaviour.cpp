/*
 * Keeps one shared host component in a static reference, and finds or creates it anew whenever
 * that reference tests false.
 */
#include "client/core/coroutine_behaviour.h"

#include "client/core/host_component.h"
#include "platform/world/type_registry.h"

namespace ZR {

const platform::Registration<CoroutineBehaviour> kCoroutineBehaviour("CoroutineBehaviour");

platform::Ref<CoroutineBehaviour> CoroutineBehaviour::_instance;

platform::Ref<CoroutineBehaviour> CoroutineBehaviour::Instance() {
  if (!_instance) _instance = QVLib::FindOrCreateHost<CoroutineBehaviour>();
  return _instance;
}

}  // namespace ZR
