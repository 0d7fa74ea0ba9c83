#pragma once

#include <string>

#include "client/sdk/sdk_records.h"
#include "platform/base/delegate.h"
#include "platform/world/component.h"

namespace sdk {

/// The component of "Entry" through which the SDKs' answers reach the game, which sets the
/// callbacks it wants.
///
/// The methods that take one text are also messages. Those that fill a record read a JSON object: a
/// missing member gives the empty text, and one that is no text gives its JSON text. Anything but
/// an object is an error line; a failure is then still reported, and a success is not.
class SDKListener : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  void onInitSuccess(const std::string& msg);
  void onInitFailed(const std::string& msg);
  void onLoginSuccess(const std::string& msg);
  void onBindSuccess(const std::string& msg);
  void onSwitchAccountSuccess(const std::string& msg);
  void onLoginFailed(const std::string& msg);
  void onLogoutSuccess(const std::string& msg);
  void onExitSuccess(const std::string& msg);
  void onOtherMsg(const std::string& moduleName, const std::string& funcName,
                  const std::string& result);

  /// The channel may send these two; they have no effect.
  void onSuccess(const std::string& infos);
  void onFail(const std::string& msg);

  platform::Delegate<void()> OnInitSuccess;
  platform::Delegate<void(ErrorMsg)> OnInitFailed;
  platform::Delegate<void(UserInfo)> OnLoginSuccess;
  platform::Delegate<void(UserInfo)> OnBindSuccess;
  platform::Delegate<void(UserInfo)> OnSwitchAccountSuccess;
  platform::Delegate<void(ErrorMsg)> OnLoginFailed;
  platform::Delegate<void()> OnLogoutSuccess;
  platform::Delegate<void()> OnExitSuccess;
  platform::Delegate<void(OtherMsg)> OnOtherMsg;
};

}  // namespace sdk
