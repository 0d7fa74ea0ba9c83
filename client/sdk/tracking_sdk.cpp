/*
 * Gives each hook an empty body, so a caller may report in any order and with any parameters
 * without effect.
 */
#include "client/sdk/tracking_sdk.h"

namespace ZR {

void TrackingSDK::Login(std::string_view) {}
void TrackingSDK::Logout(std::string_view) {}
void TrackingSDK::Register(std::string_view) {}
void TrackingSDK::EnterGame(std::string_view) {}
void TrackingSDK::CreateRole(std::string_view) {}
void TrackingSDK::UpgradeRole(std::string_view) {}
void TrackingSDK::ExitRole(std::string_view) {}
void TrackingSDK::SetEvent(std::string_view) {}

}  // namespace ZR
