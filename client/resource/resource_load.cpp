#include "client/resource/resource_load.h"

#include "client/core/host_component.h"
#include "platform/world/type_registry.h"

namespace ZR {

const platform::Registration<ResourceLoad> kResourceLoad("ResourceLoad");

platform::Ref<ResourceLoad> ResourceLoad::_instance;

platform::Ref<ResourceLoad> ResourceLoad::Instance() {
  if (!_instance) _instance = QVLib::FindOrCreateHost<ResourceLoad>();
  return _instance;
}

}  // namespace ZR
