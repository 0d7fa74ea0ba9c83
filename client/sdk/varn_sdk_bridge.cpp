/*
 * Turns the game's requests into named calls on the "platform" module of the publisher SDK. Call
 * sends a request that gives nothing back, Ask one that returns a bool at once, and both go
 * through CallMasked. Outcomes such as that of a login come later through the VarnSDK_CallBack
 * that Initialize hands over, so Initialize has to run first. The client's address is kept here
 * too, but it is the callback that fills it in.
 */
#include "client/sdk/varn_sdk_bridge.h"

#include "client/core/json_helper.h"
#include "client/sdk/ticket_mask.h"
#include "client/sdk/varn_sdk_bind_callback.h"
#include "client/sdk/varn_sdk_callback.h"
#include "platform/base/immortal.h"
#include "platform/device/console.h"
#include "platform/device/publisher_sdk.h"
#include "platform/world/scene_object.h"

namespace ZR {
namespace {

using platform::Console;
using platform::PublisherSdk;
using QVLib::JsonHelper;

// Null info with isError false means that no answer has come yet; null info with isError true
// means that the last answer was a failure.
struct ClientIp {
  platform::Json info;
  bool isError = false;
};

// An error of the Android side may quote the ticket, and one that the game does not catch ends up
// on the console.
template <class Method>
auto CallMasked(Method method, const std::string& function, const std::string& parameters) {
  try {
    // The return type follows the method: void for Call, bool for CallForBool. Returning a void
    // expression is legal, so one template serves both.
    return (PublisherSdk::Instance().*method)("platform", function, parameters);
  } catch (const platform::AndroidError& error) {
    // The type stays AndroidError, so a handler of the caller still matches; only the text is
    // replaced.
    throw platform::AndroidError(MaskTickets(error.what()));
  }
}

void Call(const std::string& function, const std::string& parameters = "") {
  CallMasked(&PublisherSdk::Call, function, parameters);
}

bool Ask(const std::string& function) {
  return CallMasked(&PublisherSdk::CallForBool, function, "");
}

}  // namespace

void VarnSDKBridge::Initialize() {
  Console::Info("VarnSDK Initialize");
  const auto entry = platform::SceneObject::Find("Entry");
  if (!entry) throw std::logic_error("VarnSDKBridge.Initialize needs the object Entry");

  // With a second such component, every answer would be handled twice.
  entry->GetOrAddComponent<VarnSDK_BindCallBack>();
  const auto dispatcher = std::make_shared<VarnSDK_CallBack>();
  // The listener is set before the dispatcher is handed over, because the dispatcher passes the
  // answers on to it.
  dispatcher->SdkListener = entry->GetComponent<sdk::SDKListener>();
  PublisherSdk::Instance().Initialize(entry->Name(), dispatcher);

  SetCurrentClientIpInfo(nullptr);
  SetIsClientIpInfoError(false);
}

void VarnSDKBridge::Login() {
  Console::Error("Start to Login");
  Call("login");
}

void VarnSDKBridge::Logout() {
  Console::Error("Logout");
  Call("logout");
}

void VarnSDKBridge::ExitApp() {
  Console::Error("ExitApp");
  Call("exit");
}

void VarnSDKBridge::UserCenter() {
  Console::Error("UserCenter");
  // The question comes first because off Android it is answered with false, and then no page is
  // requested.
  if (HasUserCenter()) Call("openUserCenter");
}

bool VarnSDKBridge::HasUserCenter() { return Ask("hasUserCenter"); }

void VarnSDKBridge::Forum() {
  Console::Error("Forum");
  if (HasForum()) Call("openForum");
}

bool VarnSDKBridge::HasForum() { return Ask("hasForum"); }

void VarnSDKBridge::CustomServer() {
  Console::Error("CustomServer");
  if (HasCustomServer()) Call("openCustomerService");
}

bool VarnSDKBridge::HasCustomServer() { return Ask("hasCustomerService"); }

void VarnSDKBridge::EnterGame(const RoleDictionary& roleDic) {
  Call("enterGame", JsonHelper::Serialize(roleDic));
}

void VarnSDKBridge::CreateRole(const RoleDictionary& roleDic) {
  Call("createRole", JsonHelper::Serialize(roleDic));
}

void VarnSDKBridge::UpgradeRole(const RoleDictionary& roleDic) {
  // The SDK's names are not those of the methods: an upgrade is reported as "levelUp".
  Call("levelUp", JsonHelper::Serialize(roleDic));
}

void VarnSDKBridge::ExitRole(const std::string&) { Console::Error("ExitRole"); }

void VarnSDKBridge::OpenLoginPage() { Call("openLoginPage"); }

void VarnSDKBridge::OpenHomePage() { Call("openHomePage"); }

const platform::Json& VarnSDKBridge::CurrentClientIpInfo() {
  // This is a reference to the stored value, so a later SetCurrentClientIpInfo changes what the
  // holder sees; copy it to keep it.
  return platform::Immortal<ClientIp>().info;
}

void VarnSDKBridge::SetCurrentClientIpInfo(platform::Json info) {
  platform::Immortal<ClientIp>().info = std::move(info);
}

bool VarnSDKBridge::IsClientIpInfoError() { return platform::Immortal<ClientIp>().isError; }

void VarnSDKBridge::SetIsClientIpInfoError(bool isError) {
  platform::Immortal<ClientIp>().isError = isError;
}

}  // namespace ZR
