#pragma once

#include "platform/base/math.h"
#include "platform/world/component.h"

namespace ZR {

/// A tile's place on the hex grid.
class HexIdentity final : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  platform::Vector2Int OffsetCoord{0};
};

}  // namespace ZR
