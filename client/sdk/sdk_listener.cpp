#include "client/sdk/sdk_listener.h"

#include <optional>

#include "client/core/data_log_main.h"
#include "platform/base/json.h"
#include "platform/device/console.h"
#include "platform/world/type_registry.h"

namespace sdk {
namespace {

using platform::Json;
using EventId = DataLogMain::GameLogEventId;

const platform::Registration<SDKListener> kSDKListener("SDKListener");

std::optional<Json::Object> ReadObject(const std::string& method, const std::string& msg) {
  try {
    return Json::Parse(msg).AsObject();
  } catch (const platform::JsonError& error) {
    // The text stays out of the line: it may hold a token.
    platform::Console::Error("SDKListener." + method + " cannot read its message: " + error.what());
    return std::nullopt;
  }
}

std::string MemberText(const Json& object, std::string_view key) {
  const Json* member = object.Find(key);
  if (!member) return "";
  return member->IsString() ? member->AsString() : member->Text();
}

ErrorMsg ReadError(const std::string& method, const std::string& msg) {
  return {MemberText(ReadObject(method, msg).value_or(Json::Object()), "msg")};
}

std::optional<UserInfo> ReadUser(const std::string& method, const std::string& msg) {
  auto members = ReadObject(method, msg);
  if (!members) return std::nullopt;
  const Json object = std::move(*members);
  UserInfo user;
  user.uid = MemberText(object, "userId");
  user.token = MemberText(object, "userToken");
  user.userName = MemberText(object, "userName");
  user.errMsg = MemberText(object, "msg");
  return user;
}

void LogLaunch(EventId eventId) {
  DataLogMain::LogEvent(eventId, "Game Launch", "d", "0", false, false);
}

}  // namespace

void SDKListener::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Method("onInitSuccess", &SDKListener::onInitSuccess)
      .Method("onInitFailed", &SDKListener::onInitFailed)
      .Method("onLoginSuccess", &SDKListener::onLoginSuccess)
      .Method("onBindSuccess", &SDKListener::onBindSuccess)
      .Method("onSwitchAccountSuccess", &SDKListener::onSwitchAccountSuccess)
      .Method("onLoginFailed", &SDKListener::onLoginFailed)
      .Method("onLogoutSuccess", &SDKListener::onLogoutSuccess)
      .Method("onExitSuccess", &SDKListener::onExitSuccess)
      .Method("onSuccess", &SDKListener::onSuccess)
      .Method("onFail", &SDKListener::onFail);
}

void SDKListener::onInitSuccess(const std::string&) {
  OnInitSuccess();
  LogLaunch(EventId::VARNSDK_INIT_END);
}

void SDKListener::onInitFailed(const std::string& msg) {
  OnInitFailed(ReadError("onInitFailed", msg));
  LogLaunch(EventId::VARNSDK_INIT_ERR);
}

void SDKListener::onLoginSuccess(const std::string& msg) {
  if (const auto user = ReadUser("onLoginSuccess", msg)) OnLoginSuccess(*user);
}

void SDKListener::onBindSuccess(const std::string& msg) {
  if (const auto user = ReadUser("onBindSuccess", msg)) OnBindSuccess(*user);
}

void SDKListener::onSwitchAccountSuccess(const std::string& msg) {
  if (const auto user = ReadUser("onSwitchAccountSuccess", msg)) OnSwitchAccountSuccess(*user);
}

void SDKListener::onLoginFailed(const std::string& msg) {
  OnLoginFailed(ReadError("onLoginFailed", msg));
}

void SDKListener::onLogoutSuccess(const std::string&) { OnLogoutSuccess(); }

void SDKListener::onExitSuccess(const std::string&) { OnExitSuccess(); }

void SDKListener::onOtherMsg(const std::string& moduleName, const std::string& funcName,
                             const std::string& result) {
  OnOtherMsg({moduleName, funcName, result});
}

void SDKListener::onSuccess(const std::string&) {}

void SDKListener::onFail(const std::string&) {}

}  // namespace sdk
