#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "client/network/frame_cutter.h"
#include "platform/net/tcp_connection.h"

namespace QVLib::Network {

/// Reads a connection on a thread of its own and queues the messages for the main thread. Once the
/// connection reports that it is not connected, all that it will ever yield has been queued.
class MessageReceiver {
 public:
  ~MessageReceiver() { Stop(); }

  /// Only while stopped.
  void Start(std::shared_ptr<platform::TcpConnection> connection);

  /// Ends the thread, without waiting out its sleep, and discards all that was received.
  void Stop();

  size_t Count() const;

  /// The oldest message.
  std::optional<MessageData> Take();

 private:
  void BeginReceiveMsg(platform::TcpConnection& connection);
  void Append(MessageData message);
  bool HasRoom() const;

  /// False when it was cut short by `Stop`.
  bool Sleep();

  // Belongs to the thread while it runs.
  FrameCutter _cutter;

  mutable std::mutex _lock;
  std::deque<MessageData> _receiveDataQueue;
  size_t _queuedBytes = 0;
  bool _stopRequested = false;

  std::condition_variable _wake;
  std::thread _receiveThread;
};

}  // namespace QVLib::Network
