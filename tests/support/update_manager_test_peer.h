#pragma once

#include "client/update/update_manager.h"

namespace ZR {

class UpdateManagerTestPeer {
 public:
  static void EnterPhase(UpdateManager::EPhaseType phase) {
    UpdateManager::Instance().EnterPhase(phase);
  }

  static void LoadHotUpdateProject() { UpdateManager::Instance().LoadHotUpdateProject(); }

  /// As if the login server had sent this message.
  static void Receive(int32_t id, const platform::Bytes& body) {
    UpdateManager::Instance().OnResourceServerMessage(id, body);
  }
};

}  // namespace ZR
