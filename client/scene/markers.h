#pragma once

#include "platform/world/component.h"

// Components that templates carry and that do nothing in the client.

class FrameRate final : public platform::Component {};

// These mark the objects of a map for the tool that exports it.
class FortressMapExport final : public platform::Component {};
class LineTag final : public platform::Component {};
class NodeTag final : public platform::Component {};
class NodeTagHelper final : public platform::Component {};
