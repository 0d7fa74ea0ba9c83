#pragma once

#include "platform/base/math.h"

namespace platform {

/// The one finger or mouse, as the player reports it. Reports wait, in order, for the next frame's
/// input step, which turns them into events. Main thread only.
///
/// - Enter and leave go to the object that is hit and to all its ancestors.
/// - The other kinds go to the nearest object, from the one hit at the press upwards, that handles
///   them. A click also needs the release to lead to that same object.
/// - A drag begins once the pressed pointer has moved 10 pixels. When an object other than the one
///   to be clicked takes it, as a list does from a button, the press ends there, without a click.
class Pointer {
 public:
  /// In pixels from the lower left of the screen.
  static void MoveTo(Vector2 position);
  static void Press();
  static void Release();

  /// The finger is lifted or the mouse has left the window: nothing is hit until the next move.
  static void Withdraw();
};

}  // namespace platform
