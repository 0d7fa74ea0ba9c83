#include "client/scene/simple_rotator.h"

#include "platform/world/clock.h"
#include "platform/world/scene_object.h"
#include "platform/world/type_registry.h"

const platform::Registration<SimpleRotator> kSimpleRotator("SimpleRotator");

void SimpleRotator::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("speed", &SimpleRotator::speed);
}

void SimpleRotator::OnFrame() {
  Owner()->Transform()->Rotate(platform::kUp, speed * platform::Clock::FrameTime());
}
