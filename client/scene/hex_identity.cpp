/*
 * Registers the tile's grid coordinate under the field name by which templates can set it.
 */
#include "client/scene/hex_identity.h"

#include "platform/world/type_registry.h"

namespace ZR {

const platform::Registration<HexIdentity> kHexIdentity("HexIdentity");

void HexIdentity::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("OffsetCoord", &HexIdentity::OffsetCoord);
}

}  // namespace ZR
