#pragma once

#include <string>

#include "client/sdk/sdk_listener.h"
#include "platform/base/json.h"
#include "platform/device/publisher_sdk.h"

/// Routes the publisher SDK's answers to the listener, and writes them to the console with the
/// login ticket masked. A failed initialisation and a confirmed exit quit the application.
class VarnSDK_CallBack : public platform::PublisherSdk::Receiver {
 public:
  /// Every answer goes to the listener's `onOtherMsg` last. One that lacks what its route reads
  /// throws, and does not get that far.
  void OnCallBack(const std::string& moduleName, const std::string& funcName,
                  const std::string& result) override;
  void OnException(int code, const std::string& msg) override;

  platform::Ref<sdk::SDKListener> SdkListener;

 private:
  void RoutePlatform(const std::string& funcName, const platform::Json& answer);
  void OnInit(const platform::Json& answer);
  void OnLogin(const platform::Json& answer);
  void OnLogout(const platform::Json& answer);
};
