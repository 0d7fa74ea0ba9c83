#include "client/sdk/orb_sdk_brige.h"

#include "client/core/qv_logger.h"
#include "platform/world/type_registry.h"

namespace {

using platform::Android;
using QVLib::QVLogger;

const platform::Registration<ORBSDKBrige> kORBSDKBrige("ORBSDKBrige");

std::shared_ptr<platform::AndroidObject> Activity() {
  auto activity = Android::CurrentActivity();
  if (!activity) throw platform::AndroidError("no Android activity for the ORB channel");
  return activity;
}

}  // namespace

void ORBSDKBrige::Login() {
  QVLogger::Log("Start to Login");
  innerCall("Login");
}

void ORBSDKBrige::Logout() {
  QVLogger::Log("Logout");
  innerCall("Logout");
}

void ORBSDKBrige::UserCenter() {
  QVLogger::Log("UserCenter");
  innerCall("UserCenter");
}

void ORBSDKBrige::SwitchAccount() {
  QVLogger::Log("SwitchAccount");
  innerCall("SwitchAccount");
}

void ORBSDKBrige::ExitApp() {
  QVLogger::Log("ExitApp");
  innerCall("ExitApp");
}

void ORBSDKBrige::RealName() {
  QVLogger::Log("RealName");
  innerCall("RealName");
}

void ORBSDKBrige::EnterGame(const std::string& strParams) {
  QVLogger::Log("EnterGame");
  innerCall("EnterGame", {strParams});
}

void ORBSDKBrige::CreateRole(const std::string& strParams) {
  QVLogger::Log("CreateRole");
  innerCall("CreateRole", {strParams});
}

void ORBSDKBrige::UpgradeRole(const std::string& strParams) {
  QVLogger::Log("UpgradeRole");
  innerCall("UpgradeRole", {strParams});
}

void ORBSDKBrige::ExitRole(const std::string& strParams) {
  QVLogger::Log("ExitRole");
  innerCall("ExitRole", {strParams});
}

bool ORBSDKBrige::IsSupportExit() {
  return Android::IsPresent() && Activity()->Call<bool>("IsSupportExit");
}

std::string ORBSDKBrige::GetChannel() {
  if (!Android::IsPresent()) return "0";
  const auto answer = Activity()->Call<platform::AndroidValue>("GetChannelID");
  if (std::holds_alternative<std::monostate>(answer)) return "";
  if (const auto* text = std::get_if<std::string>(&answer)) return *text;
  throw platform::AndroidError("the Android method GetChannelID answered no text");
}

void ORBSDKBrige::innerCall(const std::string& strFunction,
                            const platform::AndroidArguments& inParams) {
  if (Android::IsPresent()) Activity()->Call(strFunction, inParams);
}
