#pragma once

#include "platform/world/component.h"

/// Counts the seconds of game time from its first frame on.
class ShowRuntime final : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  float Runtime = 0;

 protected:
  void OnStart() override { Runtime = 0; }
  void OnFrame() override;
};
