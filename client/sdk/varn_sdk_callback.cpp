/*
 * Takes each answer of the publisher SDK as JSON text, writes it to the console, parses it and
 * picks a route by module and function name. The "platform" answers go on through RoutePlatform to
 * the listener's own methods for initialisation, login and logout, while the client's address goes
 * to VarnSDKBridge. Whichever route was taken, or none, the listener then gets the unparsed text
 * as well. A code of 1 means success throughout.
 */
#include "client/sdk/varn_sdk_callback.h"

#include <algorithm>

#include "client/core/json_helper.h"
#include "client/sdk/string_util.h"
#include "client/sdk/ticket_mask.h"
#include "client/sdk/varn_sdk_bridge.h"
#include "platform/device/application.h"
#include "platform/device/console.h"

namespace {

using platform::Json;
using ZR::VarnSDKBridge;

// Any answer or failure may carry the ticket, so no line of this file bypasses these two.
void Info(const std::string& line) { platform::Console::Info(ZR::MaskTickets(line)); }
void Error(const std::string& line) { platform::Console::Error(ZR::MaskTickets(line)); }

std::string Banner(const std::string& title) {
  return "---------------VarnSDK " + title + " ---------------------";
}

// Any integer but 1 is a failure. An answer without a code throws, which also keeps it from
// onOtherMsg.
bool Succeeded(const Json& answer) { return answer.At("code").AsInteger() == 1; }

// `json` with every number in quotes, so that it reads as the text it was written as.
std::string QuoteNumbers(std::string_view json) {
  // One pass copies the text and tracks whether it is inside a string, where digits stay as they
  // are: {"a1":42.0} becomes {"a1":"42.0"}.
  std::string quoted;
  bool inText = false;
  for (size_t at = 0; at < json.size(); ++at) {
    const char c = json[at];
    if (inText) {
      quoted += c;
      // The character after a backslash is copied with it, so an escaped quote does not end the
      // string.
      if (c == '\\' && at + 1 < json.size()) {
        quoted += json[++at];
      } else {
        inText = c != '"';
      }
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      // A number that runs to the end of the text gives npos, which min cuts down to the size.
      const size_t end = std::min(json.find_first_not_of("+-.0123456789Ee", at), json.size());
      quoted.append(1, '"').append(json.substr(at, end - at)).append(1, '"');
      // The loop's own increment then lands on the first character after the number: for 42.0 at
      // index 6, end is 10, at becomes 9, and the next turn reads index 10.
      at = end - 1;
    } else {
      inText = c == '"';
      quoted += c;
    }
  }
  return quoted;
}

// A text, or a number as it is written: 42.0 and 2^64 are ids as good as any.
std::string UserIdOf(const std::string& ticket) {
  try {
    const std::string claims = StringUtil::Base64ToCommonString(ticket);
    // Quotes would make a malformed number such as 1.2.3 pass.
    Json::Parse(claims);
    // With the numbers quoted, AsString serves both forms of the id, and 18446744073709551616
    // keeps all its digits instead of passing through a numeric type.
    return Json::Parse(QuoteNumbers(claims)).At("rvsdk_user_id").AsString();
  } catch (const platform::JsonError& error) {
    throw platform::JsonError(std::string("the login ticket names no user: ") + error.what());
  }
}

// The message that the listener expects of a login.
Json LoginMessage(const Json& answer) {
  const Json& data = answer.At("data");
  const std::string& ticket = data.At(ZR::kTicketKey).AsString();
  // Remembered before it is decoded, so that an error or a console line from here on can be
  // masked.
  ZR::RememberTicket(ticket);
  const std::string userId = UserIdOf(ticket);
  const Json& userName = data.At("userinfo").At("login_sdk_name");
  return Json::Object{
      {"userId", userId}, {"userToken", ticket}, {"userName", userName}, {"msg", answer}};
}

void OnClientIpInfo(const Json& answer) {
  const bool succeeded = Succeeded(answer);
  VarnSDKBridge::SetIsClientIpInfoError(!succeeded);
  // The old address is dropped on failure, so a reader never finds an earlier address beside a set
  // error flag.
  if (!succeeded) return VarnSDKBridge::SetCurrentClientIpInfo(nullptr);

  // The answer's data is itself JSON in a string, with its own member "data" inside:
  // {"code":1,"data":"{\"data\":{\"x\":1}}"} ends up as {"x":1} in the bridge.
  const std::string& text = answer.At("data").AsString();
  Info(Banner("FUNC_GET_IPINFO ") + ": " + text);
  const Json info = QVLib::JsonHelper::Deserialize<Json>(text).value_or(Json());
  Info(std::string("---------------VarnSDK FUNC_GET_IPINFO  mData is null: ") +
       (info.IsNull() ? "True" : "False"));
  VarnSDKBridge::SetCurrentClientIpInfo(info.At("data"));
}

}  // namespace

void VarnSDK_CallBack::OnCallBack(const std::string& moduleName, const std::string& funcName,
                                  const std::string& result) {
  Info(Banner("callback"));
  Info("moduleName:" + moduleName);
  Info("funcName:" + funcName);
  Info("result:" + result);
  // Parsed only after the lines above, so the console shows a malformed result before the parse
  // throws.
  const Json answer = Json::Parse(result);

  if (moduleName == "platform") {
    RoutePlatform(funcName, answer);
  } else if (moduleName == "tools" && funcName == "getClientIPInfo") {
    OnClientIpInfo(answer);
  } else if (moduleName == "xsdk" &&
             (funcName == "queryServers" || funcName == "queryRoles" || funcName == "deleteRole")) {
    Info(funcName + " result:" + result);
  } else if (moduleName == "push" && funcName == "receiveRemoteNotification") {
    Info(Banner("receivePushCallBack"));
    Info("收到远程推送消息:" + answer.At("data").Text());
  } else if (moduleName == "h5sdk" &&
             (funcName == "callNativeAPIForCommon" || funcName == "H5ViewDidClose")) {
    Info(Banner(funcName));
  }
  // A successful login therefore reaches the listener twice, first as onLoginSuccess with the
  // rebuilt message, then here with the SDK's own text. Modules and functions without a route come
  // straight here.
  SdkListener->onOtherMsg(moduleName, funcName, result);
}

// An exception is only written down; the listener does not hear of it.
void VarnSDK_CallBack::OnException(int code, const std::string& msg) {
  Info(Banner("execptionCallBack"));
  Info("execption code:" + std::to_string(code));
  Info("execption msg:" + msg);
}

void VarnSDK_CallBack::RoutePlatform(const std::string& funcName, const Json& answer) {
  if (funcName == "init") {
    OnInit(answer);
  } else if (funcName == "login") {
    OnLogin(answer);
  } else if (funcName == "logout") {
    OnLogout(answer);
  } else if (funcName == "exit") {
    Info(Banner("exitCallBack"));
    // Any other code leaves the game running.
    if (Succeeded(answer)) platform::Application::Quit();
  } else if (funcName == "otherFunction") {
    Info(Banner("callSpecialCallBack"));
  }
}

void VarnSDK_CallBack::OnInit(const Json& answer) {
  Info(Banner("initCallBack"));
  if (Succeeded(answer)) {
    SdkListener->onInitSuccess("");
  } else {
    Error("Ini Fail," + answer.Text());
    platform::Application::Quit();
  }
}

void VarnSDK_CallBack::OnLogin(const Json& answer) {
  Info(Banner("loginCallBack"));
  if (Succeeded(answer)) {
    SdkListener->onLoginSuccess(LoginMessage(answer).Text());
  } else {
    // The message is fixed and empty; the details of the failure reach the listener only in the
    // text given to onOtherMsg.
    SdkListener->onLoginFailed(R"({"msg":""})");
  }
}

void VarnSDK_CallBack::OnLogout(const Json& answer) {
  Info(Banner("logoutCallBack"));
  // A failed logout calls no logout method, so the listener learns of it only through onOtherMsg.
  if (!Succeeded(answer)) return;
  Error("KARNO Logout Success");
  SdkListener->OnLogoutSuccess();
}
