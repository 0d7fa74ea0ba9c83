#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/base/bytes.h"

namespace QVLib::Network {

/// One received message.
struct MessageData {
  int32_t MsgId = 0;
  platform::Bytes MsgData;
};

/// Cuts a byte stream into messages, in one fixed buffer. A frame is a length, a message id and a
/// body. The first two are 32-bit little-endian, and the length counts the id and the body.
class FrameCutter {
 public:
  /// A frame must fit whole, with its length field.
  static constexpr size_t BUFFER_SIZE = 2 << 20;

  /// Where the next bytes go. Never empty while `OnDataReceived` has answered true.
  std::span<char> FreeSpace() { return {_recvBuffer.get() + _recvPos, BUFFER_SIZE - _recvPos}; }

  /// Takes `count` bytes that were put into `FreeSpace`, and delivers the frames they complete. At
  /// a length that can never be taken it writes an error line and answers false: the rest of the
  /// stream is of no use.
  [[nodiscard]] bool OnDataReceived(size_t count, const std::function<void(MessageData)>& deliver);

  /// For a new stream.
  void Reset() { _recvPos = 0; }

 private:
  std::unique_ptr<char[]> _recvBuffer = std::make_unique_for_overwrite<char[]>(BUFFER_SIZE);
  size_t _recvPos = 0;
};

}  // namespace QVLib::Network
