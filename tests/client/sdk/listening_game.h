#pragma once

#include <utility>

#include "client/sdk/sdk_listener.h"
#include "tests/support/sandbox.h"

namespace support {

/// The fixture of a game whose "Entry" carries a listener with every callback set.
class ListeningGame : public Sandbox {
 protected:
  ListeningGame() {
    listener->OnInitSuccess = [this] { heard_.push_back("init"); };
    listener->OnInitFailed = HearError("init failed");
    listener->OnLoginSuccess = HearUser("login");
    listener->OnBindSuccess = HearUser("bind");
    listener->OnSwitchAccountSuccess = HearUser("switch");
    listener->OnLoginFailed = HearError("login failed");
    listener->OnLogoutSuccess = [this] { heard_.push_back("logout"); };
    listener->OnExitSuccess = [this] { heard_.push_back("exit"); };
    listener->OnOtherMsg = [this](const sdk::OtherMsg& other) {
      heard_.push_back("other|" + other.moduleName + "|" + other.funcName + "|" + other.result);
    };
  }

  /// The callbacks since the last time, each with its record's fields after "|".
  Lines TakeHeard() { return std::exchange(heard_, {}); }

  const platform::Ref<sdk::SDKListener> listener =
      Build(R"({"name": "Entry", "components": [{"type": "SDKListener"}]})")
          ->GetComponent<sdk::SDKListener>();

 private:
  platform::Delegate<void(sdk::ErrorMsg)> HearError(const std::string& what) {
    return
        [this, what](const sdk::ErrorMsg& error) { heard_.push_back(what + "|" + error.errMsg); };
  }

  platform::Delegate<void(sdk::UserInfo)> HearUser(const std::string& what) {
    return [this, what](const sdk::UserInfo& user) {
      heard_.push_back(what + "|" + user.uid + "|" + user.userName + "|" + user.token + "|" +
                       user.errMsg);
    };
  }

  Lines heard_;
};

}  // namespace support
