/*
 * Cuts complete frames off the front of the received bytes, hands each to the callback, and keeps
 * an incomplete rest for the next call.
 */
#include "client/network/frame_cutter.h"

#include <fmt/core.h>

#include <cstring>

#include "client/core/qv_logger.h"
#include "client/network/little_endian.h"

namespace QVLib::Network {
namespace {

constexpr int32_t kFieldSize = 4;
constexpr size_t kHeaderSize = 2 * kFieldSize;
constexpr int32_t kMaxLength = FrameCutter::BUFFER_SIZE - kFieldSize;

}  // namespace

bool FrameCutter::OnDataReceived(size_t count, const std::function<void(MessageData)>& deliver) {
  platform::ByteView held(_recvBuffer.get(), _recvPos + count);
  while (held.size() >= kHeaderSize) {
    const auto length = FromLittleEndian<int32_t>(held);
    const auto id = FromLittleEndian<int32_t>(held.substr(kFieldSize));
    // The lower bound also keeps the body size below from wrapping. A length of 10 means a 4-byte
    // id and a 6-byte body, in a frame of 14 bytes.
    if (length < kFieldSize || length > kMaxLength) {
      QVLogger::LogError(fmt::format("can't parse messagetype = {0}len = {1}", id, length));
      return false;
    }
    const auto frameSize = static_cast<size_t>(kFieldSize + length);
    if (held.size() < frameSize) break;
    deliver({id, platform::Bytes(held.substr(kHeaderSize, frameSize - kHeaderSize))});
    held.remove_prefix(frameSize);
  }
  // Moves the rest to the front to free space; the ranges may overlap, hence memmove.
  if (held.data() != _recvBuffer.get()) std::memmove(_recvBuffer.get(), held.data(), held.size());
  _recvPos = held.size();
  return true;
}

}  // namespace QVLib::Network
