#pragma once

#include <string>

#include "platform/base/digest.h"

namespace sample {

/// Stands in for the Android side of the publisher's SDK: it agrees to everything, and logs a guest
/// in.
void DefineScriptedAndroidSide();

/// The secret of that login.
inline std::string ScriptedTicket() {
  return platform::EncodeBase64(R"({"rvsdk_user_id":"1001"})");
}

}  // namespace sample
