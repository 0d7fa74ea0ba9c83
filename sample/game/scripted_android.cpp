#include "sample/game/scripted_android.h"

#include "platform/base/json.h"
#include "platform/device/publisher_sdk.h"

namespace sample {
namespace {

using platform::AndroidArguments;
using platform::AndroidValue;
using platform::Json;

AndroidValue Agree(const std::string& function) {
  Json::Object result{{"code", 1}};
  if (function == "login") {
    result.emplace_back("data",
                        Json::Object{{"rvsdk_ticket", ScriptedTicket()},
                                     {"userinfo", Json::Object{{"login_sdk_name", "Robin"}}}});
  }
  // The inner result goes in as JSON text and not as a nested object, so the receiver has to parse
  // twice.
  const Json message = Json::Object{
      {"modulename", "platform"}, {"methodname", function}, {"result", Json(result).Text()}};
  platform::Android::PostMessage("Entry", "CallBack", message.Text());
  return {};
}

}  // namespace

void DefineScriptedAndroidSide() {
  platform::Android::DefineClass(platform::PublisherSdk::kAndroidClass, [] {
    const auto sdk = std::make_shared<platform::AndroidObject>();
    sdk->Define("init", [](const AndroidArguments&) { return Agree("init"); });
    // The second argument names the function; at() throws when it is absent.
    sdk->Define("call", [](const AndroidArguments& arguments) {
      return Agree(std::get<std::string>(arguments.at(1)));
    });
    sdk->Define("callBool", [](const AndroidArguments&) { return true; });
    return sdk;
  });
}

}  // namespace sample
