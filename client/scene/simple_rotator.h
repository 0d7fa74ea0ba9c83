#pragma once

#include "platform/world/component.h"

/// Keeps its object turning about the world's vertical axis.
class SimpleRotator final : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  /// Degrees per second of game time.
  float speed = 10;

 protected:
  void OnFrame() override;
};
