#pragma once

#include <string_view>

#include "platform/base/math.h"

namespace ZR {

/// The fixed places from which the game logic reports to a profiler. None is connected, so the
/// hooks do nothing.
class ProfilerHelper {
 public:
  enum class Mode { Overview, Managed, Assets, Unset, Lua };

  static void StaticInit() {}
  static void Start(Mode /*mode*/) {}
  static void Stop() {}
  static void PushSample(std::string_view /*sampleName*/) {}
  static void PopSample() {}
  static void AddMarker(std::string_view /*valueName*/) {}
  static void LogValue(std::string_view /*valueName*/, float /*value*/) {}
  static void LogValue(std::string_view /*valueName*/, int /*value*/) {}
  static void LogValue(std::string_view /*valueName*/, platform::Vector3 /*value*/) {}
  static void LogValue(std::string_view /*valueName*/, bool /*value*/) {}
  static void SetOverrideLuaLib(std::string_view /*luaLib*/) {}
};

}  // namespace ZR
