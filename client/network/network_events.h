#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/base/bytes.h"
#include "platform/base/delegate.h"

namespace QVLib::Network {

struct HUEventArgs {
  static const HUEventArgs Empty;
};

inline const HUEventArgs HUEventArgs::Empty{};

struct DisconnectEventArgs : HUEventArgs {
  DisconnectEventArgs(std::string info, int32_t errorId)
      : ErrorId(errorId), ErrorInfo(std::move(info)) {}

  /// 100 when an open link was lost, -1 when none came about.
  int32_t ErrorId;
  std::string ErrorInfo;
};

/// `sender` holds the `std::shared_ptr<platform::TcpConnection>`. A connect has no record to pass,
/// so its `e` is null.
using ConnectedEventHandler =
    platform::Delegate<void(const std::any& sender, const HUEventArgs* e)>;
using DisconnectedEventHandler =
    platform::Delegate<void(const std::any& sender, const DisconnectEventArgs& e)>;
using NetMsgHandler = platform::Delegate<void(int32_t msgId, const platform::Bytes& msgData)>;

}  // namespace QVLib::Network
