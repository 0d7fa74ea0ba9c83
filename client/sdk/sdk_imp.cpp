#include "client/sdk/sdk_imp.h"

#include "platform/base/immortal.h"
#include "platform/device/channel_sdk.h"

namespace sdk {
namespace {

// Data types of a role report.
constexpr int kRoleCreated = 2;
constexpr int kGameEntered = 3;

const platform::ChannelSdk& Channel() { return platform::ChannelSdk::Instance(); }

int RunFunction(FuncType type) {
  return Channel().CallForInt("callFunc", {static_cast<int>(type)});
}

}  // namespace

SDKImp& SDKImp::getInstance() { return platform::Immortal<SDKImp>(); }

void SDKImp::setListener(const platform::Ref<SDKListener>& listener) {
  Channel().SetReceiver(listener->Name());
}

void SDKImp::init() { Channel().Call("requestInit"); }

void SDKImp::reInit() { init(); }

void SDKImp::login() { Channel().Call("requestLogin"); }

void SDKImp::logout() { Channel().Call("requestLogout"); }

void SDKImp::exit() { Channel().Call("requestExit"); }

void SDKImp::exitGame() { Channel().Call("exitGame"); }

bool SDKImp::isChannelHasExitDialog() { return Channel().CallForBool("isChannelHasExitDialog"); }

std::string SDKImp::userId() { return Channel().CallForText("getUserId").value_or(""); }

std::string SDKImp::getDeviceId() { return Channel().CallForText("getDeviceID").value_or(""); }

void SDKImp::createRole(const std::optional<GameRoleInfo>& role) {
  updateRoleInfoWith(role, true, kRoleCreated);
}

void SDKImp::enterGame(const std::optional<GameRoleInfo>& role) {
  updateRoleInfoWith(role, false, kGameEntered);
}

void SDKImp::updateRole(const std::optional<GameRoleInfo>& role, int dataType) {
  updateRoleInfoWith(role, false, dataType);
}

void SDKImp::updateRoleInfoWith(const std::optional<GameRoleInfo>& role, bool isCreateRole,
                                int dataType) {
  if (!role) return;
  Channel().Call("requestUpdateRole",
                 {role->serverID, role->serverName, role->gameRoleName, role->gameRoleID,
                  role->gameRoleBalance, role->vipLevel, role->gameRoleLevel, role->partyName,
                  role->roleCreateTime, role->gameRoleGender, role->gameRolePower, role->partyId,
                  role->professionId, role->profession, role->partyRoleId, role->partyRoleName,
                  role->friendlist, isCreateRole ? "True" : "False", std::to_string(dataType)});
}

void SDKImp::SubmitTAUserInfo(int eventType, const std::string& eventId,
                              const std::string& eventJsonData) {
  Channel().Call("SubmitTAUserInfo", {eventType, eventId, eventJsonData});
}

void SDKImp::enterYunKeFuCenter(const GameRoleInfo& role) {
  Channel().Call("requestCallCustomPlugin",
                 {role.gameRoleID, role.gameRoleName, role.serverName, role.vipLevel});
}

void SDKImp::callSDKShare(const ShareInfo& share) {
  Channel().Call("requestCallSDKShare", {share.title, share.content, share.imgPath, share.imgUrl,
                                         share.url, share.type, share.shareTo, share.extenal});
}

int SDKImp::showToolBar(ToolbarPlace) { return RunFunction(FuncType::SDK_FUNC_TYPE_SHOW_TOOLBAR); }

int SDKImp::hideToolBar() { return RunFunction(FuncType::SDK_FUNC_TYPE_HIDE_TOOLBAR); }

int SDKImp::enterUserCenter() { return RunFunction(FuncType::SDK_FUNC_TYPE_ENTER_USER_CENTER); }

bool SDKImp::isFunctionSupported(FuncType type) {
  return Channel().CallForBool("isFuncSupport", {static_cast<int>(type)});
}

void SDKImp::callFunction(FuncType type) { Channel().Call("callFunc", {static_cast<int>(type)}); }

std::string SDKImp::channelName() { return Channel().CallForText("getChannelName").value_or(""); }

std::string SDKImp::channelVersion() {
  return Channel().CallForText("getChannelVersion").value_or("");
}

int SDKImp::channelType() { return Channel().CallForInt("getChannelType"); }

int SDKImp::getParentChannelType() { return Channel().CallForInt("getParentChannelType"); }

std::string SDKImp::SDKVersion() { return Channel().CallForText("getSDKVersion").value_or(""); }

std::optional<std::string> SDKImp::getConfigValue(const std::string& key) {
  if (key.empty()) return std::nullopt;
  return Channel().CallForText("getConfigValue", {key});
}

int SDKImp::enterBBS() { return RunFunction(FuncType::SDK_FUNC_TYPE_ENTER_BBS); }

}  // namespace sdk
