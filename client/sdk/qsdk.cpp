#include "client/sdk/qsdk.h"

#include "client/sdk/sdk_imp.h"
#include "platform/base/immortal.h"

namespace sdk {
namespace {

SDKImp& Imp() { return SDKImp::getInstance(); }

}  // namespace

QSDK& QSDK::getInstance() { return platform::Immortal<QSDK>(); }

void QSDK::setListener(const platform::Ref<SDKListener>& listener) { Imp().setListener(listener); }

void QSDK::init() { Imp().init(); }

void QSDK::reInit() { Imp().reInit(); }

void QSDK::login() { Imp().login(); }

void QSDK::logout() { Imp().logout(); }

void QSDK::exit() { Imp().exit(); }

void QSDK::exitGame() { Imp().exitGame(); }

bool QSDK::isChannelHasExitDialog() { return Imp().isChannelHasExitDialog(); }

std::string QSDK::userId() { return Imp().userId(); }

std::string QSDK::getDeviceId() { return Imp().getDeviceId(); }

void QSDK::createRole(const std::optional<GameRoleInfo>& role) { Imp().createRole(role); }

void QSDK::enterGame(const std::optional<GameRoleInfo>& role) { Imp().enterGame(role); }

void QSDK::updateRole(const std::optional<GameRoleInfo>& role, int dataType) {
  Imp().updateRole(role, dataType);
}

void QSDK::updateRoleInfoWith(const std::optional<GameRoleInfo>& role, bool isCreateRole,
                              int dataType) {
  Imp().updateRoleInfoWith(role, isCreateRole, dataType);
}

void QSDK::SubmitTAUserInfo(int eventType, const std::string& eventId,
                            const std::string& eventJsonData) {
  Imp().SubmitTAUserInfo(eventType, eventId, eventJsonData);
}

void QSDK::enterYunKeFuCenter(const GameRoleInfo& role) { Imp().enterYunKeFuCenter(role); }

void QSDK::callSDKShare(const ShareInfo& share) { Imp().callSDKShare(share); }

int QSDK::showToolBar(ToolbarPlace place) { return Imp().showToolBar(place); }

int QSDK::hideToolBar() { return Imp().hideToolBar(); }

int QSDK::enterUserCenter() { return Imp().enterUserCenter(); }

bool QSDK::isFunctionSupported(FuncType type) { return Imp().isFunctionSupported(type); }

void QSDK::callFunction(FuncType type) { Imp().callFunction(type); }

std::string QSDK::channelName() { return Imp().channelName(); }

std::string QSDK::channelVersion() { return Imp().channelVersion(); }

int QSDK::channelType() { return Imp().channelType(); }

int QSDK::parentChannelType() { return Imp().getParentChannelType(); }

std::string QSDK::SDKVersion() { return Imp().SDKVersion(); }

std::optional<std::string> QSDK::getConfigValue(const std::string& key) {
  return Imp().getConfigValue(key);
}

}  // namespace sdk
