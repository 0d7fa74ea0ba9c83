#pragma once

#include <string>

#include "platform/world/scene_object.h"

// Gestures of the real pointer, which hit whatever lies in front. Each runs the frames that it
// needs, with the clocks standing still, and lifts the pointer at its end. Places are pixels from
// the lower left of the screen.

namespace support {

void ClickAt(platform::Vector2 place);

/// At the middle of the object.
void Click(const platform::Ref<platform::SceneObject>& object);

/// At the middle of the active object with that path from a root; throws when there is none.
void Click(const std::string& path);

/// Presses on the middle of the object, moves in four steps, and releases.
void Drag(const platform::Ref<platform::SceneObject>& object, platform::Vector2 by);

}  // namespace support
