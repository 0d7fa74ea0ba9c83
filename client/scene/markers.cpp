/*
 * Registers the marker components by name; they have no fields or methods to describe, so
 * registration is all they need.
 */
#include "client/scene/markers.h"

#include "platform/world/type_registry.h"

const platform::Registration<FrameRate> kFrameRate("FrameRate");
const platform::Registration<FortressMapExport> kFortressMapExport("FortressMapExport");
const platform::Registration<LineTag> kLineTag("LineTag");
const platform::Registration<NodeTag> kNodeTag("NodeTag");
const platform::Registration<NodeTagHelper> kNodeTagHelper("NodeTagHelper");
