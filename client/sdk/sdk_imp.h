#pragma once

#include <optional>
#include <string>

#include "client/sdk/sdk_listener.h"
#include "client/sdk/sdk_records.h"

namespace sdk {

/// Turns the operations of `QSDK`, which describes them, into calls of the Android activity.
class SDKImp {
 public:
  static SDKImp& getInstance();

  void setListener(const platform::Ref<SDKListener>& listener);

  void init();
  void reInit();
  void login();
  void logout();

  void exit();
  void exitGame();
  bool isChannelHasExitDialog();

  std::string userId();
  std::string getDeviceId();

  void createRole(const std::optional<GameRoleInfo>& role);
  void enterGame(const std::optional<GameRoleInfo>& role);
  void updateRole(const std::optional<GameRoleInfo>& role, int dataType);
  void updateRoleInfoWith(const std::optional<GameRoleInfo>& role, bool isCreateRole, int dataType);

  void SubmitTAUserInfo(int eventType, const std::string& eventId,
                        const std::string& eventJsonData);
  void enterYunKeFuCenter(const GameRoleInfo& role);
  void callSDKShare(const ShareInfo& share);

  int showToolBar(ToolbarPlace place);
  int hideToolBar();
  int enterUserCenter();
  bool isFunctionSupported(FuncType type);
  void callFunction(FuncType type);

  std::string channelName();
  std::string channelVersion();
  int channelType();
  int getParentChannelType();
  std::string SDKVersion();

  std::optional<std::string> getConfigValue(const std::string& key);

  /// Opens the channel's forum.
  int enterBBS();

  /// Does nothing.
  int enterCustomerCenter() { return 0; }
};

}  // namespace sdk
