#pragma once

#include <map>
#include <string>

#include "platform/base/json.h"

namespace ZR {

/// The game's way to the publisher's SDK, whose answers arrive later at the `SDKListener` of
/// "Entry". Off Android the calls reach nobody and answer false; on Android a failure throws
/// `platform::AndroidError`. Main thread only.
class VarnSDKBridge {
 public:
  /// Sent as a JSON object.
  using RoleDictionary = std::map<std::string, platform::Json>;

  /// Once, before any other call. Throws `std::logic_error` when there is no object "Entry"; a
  /// failure of the SDK is only written to the console.
  static void Initialize();

  static void Login();
  static void Logout();
  static void ExitApp();

  /// Each page is opened only when the SDK has it.
  static void UserCenter();
  static bool HasUserCenter();
  static void Forum();
  static bool HasForum();
  static void CustomServer();
  static bool HasCustomServer();

  static void EnterGame(const RoleDictionary& roleDic);
  static void CreateRole(const RoleDictionary& roleDic);
  static void UpgradeRole(const RoleDictionary& roleDic);

  /// Only writes its line: the SDK has no such report.
  static void ExitRole(const std::string& strParams);

  static void OpenLoginPage();
  static void OpenHomePage();

  /// What the SDK last said of the client's address; null until then, and after an error.
  static const platform::Json& CurrentClientIpInfo();
  static void SetCurrentClientIpInfo(platform::Json info);
  static bool IsClientIpInfoError();
  static void SetIsClientIpInfoError(bool isError);
};

}  // namespace ZR
