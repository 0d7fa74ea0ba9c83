#pragma once

#include <utility>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace platform {

/// Where a graphic stands among the others.
struct Placement {
  /// The nearest one, and the outermost.
  Ref<Canvas> canvas;
  Ref<Canvas> root_canvas;
  /// Sorting layer and sorting order.
  std::pair<int, int> depth;
  /// The part of the screen that the scroll views around it leave.
  Rect clip;
};

struct StackedGraphic {
  Ref<Graphic> graphic;
  Placement placement;
};

/// Every graphic that a canvas shows, back to front: the one order for drawing and for raycasts.
std::vector<StackedGraphic> StackGraphics();

/// The objects whose graphics the pointer hits at a point of the screen, front first.
std::vector<Ref<SceneObject>> Raycast(Vector2 point);

}  // namespace platform
