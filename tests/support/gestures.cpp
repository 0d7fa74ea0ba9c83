/*
 * Turns clicks and drags into one kind of stroke: press, optional moves, release, with a frame
 * after each change so that the scene sees every state.
 */
#include "tests/support/gestures.h"

#include <stdexcept>

#include "platform/ui/pointer.h"
#include "platform/ui/rectangle.h"
#include "platform/world/frame.h"

namespace support {
namespace {

using platform::Pointer;
using platform::Vector2;

void Stroke(Vector2 from, Vector2 by, int steps) {
  Pointer::MoveTo(from);
  Pointer::Press();
  platform::RunFrame(0);
  for (int step = 1; step <= steps; ++step) {
    // Each place is reckoned from the start, so rounding does not add up: 100 pixels in 4 steps
    // gives 25, 50, 75, 100. A click has 0 steps and never divides.
    Pointer::MoveTo(from + by * (static_cast<float>(step) / steps));
    platform::RunFrame(0);
  }
  Pointer::Release();
  Pointer::Withdraw();
  platform::RunFrame(0);
}

}  // namespace

void ClickAt(Vector2 place) { Stroke(place, Vector2(0), 0); }

void Click(const platform::Ref<platform::SceneObject>& object) {
  ClickAt(platform::ScreenCenter(object));
}

void Click(const std::string& path) {
  const auto object = platform::SceneObject::FindByPath(path);
  if (!object) throw std::invalid_argument("there is no active " + path + " to click");
  Click(object);
}

void Drag(const platform::Ref<platform::SceneObject>& object, Vector2 by) {
  Stroke(platform::ScreenCenter(object), by, 4);
}

}  // namespace support
