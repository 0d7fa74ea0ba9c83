#pragma once

#include <string_view>

#include "client/core/qv_singleton.h"

namespace ZR {

/// The places from which the game reports to a tracking service. None is connected, so the hooks do
/// nothing.
class TrackingSDK : public QVLib::QVSingleton<TrackingSDK> {
 public:
  void Login(std::string_view strParams);
  void Logout(std::string_view strParams);
  void Register(std::string_view strParams);
  void EnterGame(std::string_view strParams);
  void CreateRole(std::string_view strParams);
  void UpgradeRole(std::string_view strParams);
  void ExitRole(std::string_view strParams);
  void SetEvent(std::string_view strParams);
};

}  // namespace ZR
