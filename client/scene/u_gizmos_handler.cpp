#include "client/scene/u_gizmos_handler.h"

#include "platform/world/scene_object.h"
#include "platform/world/type_registry.h"

const platform::Registration<UGizmosHandler> kUGizmosHandler("UGizmosHandler");

platform::Ref<UGizmosHandler> UGizmosHandler::ms_Instance;

platform::Ref<UGizmosHandler> UGizmosHandler::Instance() {
  if (!ms_Instance) ms_Instance = platform::SceneObject::FindComponent<UGizmosHandler>();
  if (!ms_Instance) {
    const auto host = platform::SceneObject::Create("_UGizmosHandler");
    host->SetFlags(platform::kNotSavedInScene | platform::kNotSavedInBuild |
                   platform::kNotSweptWhenUnused);
    ms_Instance = host->AddComponent<UGizmosHandler>();
  }
  return ms_Instance;
}

void UGizmosHandler::DestroyImmediate() {
  const auto handler = std::exchange(ms_Instance, nullptr);
  if (!handler) return;
  handler->OnDrawGizmosEvent.Clear();
  handler->Owner()->DestroyNow();
}

void UGizmosHandler::OnCreate() {
  if (ms_Instance && ms_Instance.Get() != this) Owner()->DestroyNow();
}
