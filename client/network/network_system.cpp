/*
 * Drives one TCP connection from the main thread's frame loop. Connect starts an attempt that
 * Update polls until it opens, fails or runs out of time; once it is open, each Update delivers
 * what the receiver's thread has queued. The attempt and the current link sit in two pointers, and
 * the attempt moves over before its outcome is raised, so that the handlers get it as their sender
 * and Close can end it.
 */
#include "client/network/network_system.h"

#include <google/protobuf/message_lite.h>

#include <stdexcept>
#include <utility>

#include "client/core/qv_logger.h"
#include "client/network/byte_buffer.h"
#include "client/network/little_endian.h"
#include "platform/world/clock.h"

namespace QVLib::Network {
namespace {

constexpr int32_t kLinkLost = 100;
constexpr int32_t kConnectFailed = -1;
constexpr const char* kUnexpectedDisconnect = "client disconnect unexpectedly";

}  // namespace

NetworkSystem::~NetworkSystem() {
  Close();
  // When a handler is what destroys the client, the handlers after it are not to be called.
  OnConnected.Clear();
  OnDisconnected.Clear();
  OnMessage.Clear();
}

void NetworkSystem::Init(std::string ipAddress, int32_t port) {
  _ipAddress = std::move(ipAddress);
  _port = port;
  _isInit = true;
}

void NetworkSystem::Connect() {
  if (_tcpClient || _tcpConnectingClient) {
    return QVLogger::LogDefault("already connected or connecting");
  }
  auto connection = std::make_shared<platform::TcpConnection>();
  try {
    connection->BeginConnect(_ipAddress, _port);
  } catch (const std::exception& error) {
    // InvokeDisconnected takes the sender from this member and has Close empty it again.
    _tcpClient = std::move(connection);
    return InvokeDisconnected({error.what(), kConnectFailed});
  }
  _tcpConnectingClient = std::move(connection);
  _connectionOverTime = platform::Clock::RealTime() + _connectionTimeOut;
}

void NetworkSystem::Update() {
  if (!_isInit) return;
  if (_tcpClient) {
    UpdateOpen();
  } else if (_tcpConnectingClient) {
    UpdateConnecting();
  }
}

void NetworkSystem::SendMsg(int32_t msgId, const google::protobuf::MessageLite& protoData) {
  if (!_tcpClient) return;
  // GetSendMessage appends and answers the whole buffer, so an earlier frame left here would be
  // sent again.
  _sendStream.clear();
  _tcpClient->Write(GetSendMessage(msgId, protoData, _sendStream));
}

void NetworkSystem::Close() {
  if (!_tcpClient) return;
  // The thread reads from the connection, so it ends before the connection is closed and let go.
  _receiver.Stop();
  std::exchange(_tcpClient, nullptr)->Close();
}

platform::Bytes NetworkSystem::GetSendMessage(int32_t msgId,
                                              const google::protobuf::MessageLite& protoData,
                                              platform::Bytes& ms) {
  platform::Bytes body;
  // The length has to fit an int32_t and covers the id as well, so a body may hold up to
  // 2147483643 bytes: 2147483647 less 4.
  if (!protoData.IsInitialized() || !protoData.SerializeToString(&body) ||
      !std::in_range<int32_t>(sizeof msgId + body.size())) {
    throw std::invalid_argument("cannot encode a " + protoData.GetTypeName());
  }
  ByteBuffer buffer;
  buffer.WriteInt(msgId);
  buffer.WriteBytes(body);
  const platform::Bytes payload = buffer.ToBytes();
  return ms.append(ToLittleEndian(static_cast<int32_t>(payload.size()))).append(payload);
}

void NetworkSystem::UpdateConnecting() {
  const bool timedOut = platform::Clock::RealTime() > _connectionOverTime;
  // Past the deadline the attempt is not polled again, so one that completes in that very frame
  // still counts as timed out.
  if (!timedOut && !_tcpConnectingClient->PollConnect()) return;
  _tcpClient = std::move(_tcpConnectingClient);
  if (timedOut) {
    InvokeDisconnected({"connection time out", kConnectFailed});
  } else if (!_tcpClient->IsConnected()) {
    InvokeDisconnected({kUnexpectedDisconnect, kConnectFailed});
  } else {
    InvokeConnected();
  }
}

void NetworkSystem::UpdateOpen() {
  // This copy keeps the connection there to be asked, even when a handler has destroyed the
  // client.
  const auto connection = _tcpClient;
  // Asked first: the queue is complete only from the moment the link is seen to be lost.
  const bool lost = !connection->IsConnected();
  DealWithMsg(*connection);
  if (lost && !connection->IsClosed()) InvokeDisconnected({kUnexpectedDisconnect, kLinkLost});
}

// A handler that closes or destroys the client closes `connection`, so that is asked before a
// member is touched. What arrives meanwhile waits, or a flood would never let the frame end.
void NetworkSystem::DealWithMsg(const platform::TcpConnection& connection) {
  for (size_t left = _receiver.Count(); left > 0 && !connection.IsClosed(); --left) {
    if (const auto message = _receiver.Take()) OnMessage(message->MsgId, message->MsgData);
  }
}

void NetworkSystem::InvokeConnected() {
  try {
    _tcpClient->Configure({.no_delay = true,
                           .keep_alive = true,
                           .send_timeout = _sendTimeOut,
                           .receive_timeout = _receiveTimeOut});
    _receiver.Start(_tcpClient);
  } catch (const std::exception& error) {
    return InvokeDisconnected({error.what(), kConnectFailed});
  }
  OnConnected(_tcpClient, nullptr);
}

void NetworkSystem::InvokeDisconnected(const DisconnectEventArgs& e) {
  const std::any sender = _tcpClient;
  // Closed before the handlers run, so that one of them can call Connect at once. Nothing touches
  // a member after them, since they may destroy the client.
  Close();
  if (!e.ErrorInfo.empty()) QVLogger::LogError(e.ErrorInfo);
  OnDisconnected(sender, e);
}

}  // namespace QVLib::Network
