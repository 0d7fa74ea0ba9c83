#pragma once

#include <string>

#include "platform/device/android.h"
#include "platform/world/component.h"

/// The game's way to the ORB channel's SDK, which lives in the current Android activity. A failure
/// there throws `platform::AndroidError`. Off Android the operations only write their log lines.
class ORBSDKBrige : public platform::Component {
 public:
  static void Login();
  static void Logout();
  static void UserCenter();
  static void SwitchAccount();
  static void ExitApp();
  static void RealName();

  static void EnterGame(const std::string& strParams);
  static void CreateRole(const std::string& strParams);
  static void UpgradeRole(const std::string& strParams);
  static void ExitRole(const std::string& strParams);

  /// False off Android.
  static bool IsSupportExit();

  /// "0" off Android, and the empty text when the activity answers null, as the channel's other
  /// texts do.
  static std::string GetChannel();

 private:
  static void innerCall(const std::string& strFunction,
                        const platform::AndroidArguments& inParams = {});
};
