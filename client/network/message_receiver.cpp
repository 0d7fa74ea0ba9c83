/*
 * Reads a connection on its own thread and queues the messages for another thread to take. Bytes
 * go from the connection into the cutter's free space, and finished messages through Append into
 * the queue. One lock guards the queue, its byte count and the stop flag; the cutter belongs to
 * the thread while that runs.
 */
#include "client/network/message_receiver.h"

#include <chrono>
#include <utility>

#include "platform/device/console.h"

namespace QVLib::Network {
namespace {

constexpr std::chrono::milliseconds kPollInterval(30);

// Beyond this the peer has to wait for the main thread, instead of filling the memory.
constexpr size_t kMaxQueuedBytes = 16 << 20;

// Counts the struct as well, so that messages without a body also use up room.
size_t Footprint(const MessageData& message) { return sizeof message + message.MsgData.size(); }

}  // namespace

void MessageReceiver::Start(std::shared_ptr<platform::TcpConnection> connection) {
  _stopRequested = false;
  _receiveThread = std::thread([this, connection = std::move(connection)] {
    platform::RunGuarded([&] { BeginReceiveMsg(*connection); });
    // However the thread ends, a link that nobody reads is lost.
    connection->Drop();
  });
}

void MessageReceiver::Stop() {
  if (!_receiveThread.joinable()) return;
  {
    // Under the lock, so the flag cannot change between the thread's test and its wait, which
    // would lose the wake-up.
    const std::lock_guard lock(_lock);
    _stopRequested = true;
  }
  _wake.notify_one();
  _receiveThread.join();
  // After the join no other thread fills the queue or uses the cutter, so both can be emptied for
  // the next Start.
  _receiveDataQueue.clear();
  _queuedBytes = 0;
  _cutter.Reset();
}

size_t MessageReceiver::Count() const {
  const std::lock_guard lock(_lock);
  return _receiveDataQueue.size();
}

std::optional<MessageData> MessageReceiver::Take() {
  const std::lock_guard lock(_lock);
  if (_receiveDataQueue.empty()) return std::nullopt;
  MessageData message = std::move(_receiveDataQueue.front());
  _receiveDataQueue.pop_front();
  _queuedBytes -= Footprint(message);
  return message;
}

void MessageReceiver::BeginReceiveMsg(platform::TcpConnection& connection) {
  const auto append = [this](MessageData message) { Append(std::move(message)); };
  do {
    // In a do-while loop, continue goes to the condition, so an idle or full round still checks
    // the link and sleeps.
    if (!HasRoom() || !connection.HasInput()) continue;
    if (!_cutter.OnDataReceived(connection.Read(_cutter.FreeSpace()), append)) return;
  } while (connection.IsConnected() && Sleep());
}

void MessageReceiver::Append(MessageData message) {
  const std::lock_guard lock(_lock);
  _queuedBytes += Footprint(message);
  _receiveDataQueue.push_back(std::move(message));
}

bool MessageReceiver::HasRoom() const {
  const std::lock_guard lock(_lock);
  // Tested before a read, so the messages of one read may pass the limit.
  return _queuedBytes < kMaxQueuedBytes;
}

// True when the interval ran out, false once a stop is requested, which ends the wait early.
bool MessageReceiver::Sleep() {
  std::unique_lock lock(_lock);
  return !_wake.wait_for(lock, kPollInterval, [this] { return _stopRequested; });
}

}  // namespace QVLib::Network
