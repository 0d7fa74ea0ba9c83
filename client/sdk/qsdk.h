#pragma once

#include <optional>
#include <string>

#include "client/sdk/sdk_listener.h"
#include "client/sdk/sdk_records.h"

namespace sdk {

/// The game's way to the distribution channel's SDK. What the SDK answers later arrives at the
/// `SDKListener`, never inside a call. Off Android the calls do nothing and answer false, 0 or the
/// empty text; on Android a failure throws `platform::AndroidError`. Main thread only.
class QSDK {
 public:
  static QSDK& getInstance();

  /// Names the listener's scene object to the SDK, as the one to send its answers to.
  void setListener(const platform::Ref<SDKListener>& listener);

  void init();
  void reInit();
  void login();
  void logout();

  /// `exit` starts the channel's exit flow; `exitGame` tells the channel that the game is ending.
  void exit();
  void exitGame();
  bool isChannelHasExitDialog();

  std::string userId();
  std::string getDeviceId();

  /// Role reports. Without a role, nothing is sent.
  void createRole(const std::optional<GameRoleInfo>& role);
  void enterGame(const std::optional<GameRoleInfo>& role);
  void updateRole(const std::optional<GameRoleInfo>& role, int dataType);
  void updateRoleInfoWith(const std::optional<GameRoleInfo>& role, bool isCreateRole, int dataType);

  void SubmitTAUserInfo(int eventType, const std::string& eventId,
                        const std::string& eventJsonData);
  void enterYunKeFuCenter(const GameRoleInfo& role);
  void callSDKShare(const ShareInfo& share);

  /// The channel places its toolbar itself: `place` is not passed on.
  int showToolBar(ToolbarPlace place);
  int hideToolBar();
  int enterUserCenter();
  bool isFunctionSupported(FuncType type);
  void callFunction(FuncType type);

  std::string channelName();
  std::string channelVersion();
  int channelType();
  int parentChannelType();
  std::string SDKVersion();

  /// Nothing for an empty key, and for one that the channel has no value for.
  std::optional<std::string> getConfigValue(const std::string& key);
};

}  // namespace sdk
