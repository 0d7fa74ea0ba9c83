#include "client/scene/show_runtime.h"

#include "platform/world/clock.h"
#include "platform/world/type_registry.h"

const platform::Registration<ShowRuntime> kShowRuntime("ShowRuntime");

void ShowRuntime::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("Runtime", &ShowRuntime::Runtime);
}

void ShowRuntime::OnFrame() { Runtime += platform::Clock::FrameTime(); }
