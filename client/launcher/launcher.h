#pragma once

#include "platform/world/component.h"

namespace ZR {

/// Starts the services, the update pipeline and the update screen on its first frame, and steps the
/// pipeline for as long as it exists. No template fields.
class Launcher final : public platform::Component {
 private:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

  static void CreateBaseUpdateUI();
};

}  // namespace ZR
