#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "client/network/message_receiver.h"
#include "client/network/network_events.h"
#include "platform/base/event.h"
#include "platform/net/tcp_connection.h"

namespace google::protobuf {
class MessageLite;
}

namespace QVLib::Network {

/// A client for framed Protocol Buffers messages over one TCP connection at a time. Main thread
/// only, but any thread may subscribe and unsubscribe. A handler may close, reconnect or destroy
/// the client. Its exception reaches the caller of `Update`, and the next `Update` goes on from
/// there.
class NetworkSystem {
 public:
  NetworkSystem() = default;
  virtual ~NetworkSystem();

  /// Does not connect.
  void Init(std::string ipAddress, int32_t port);

  /// `Update` tells the outcome within five seconds of `Clock::RealTime`. Only a connect that
  /// cannot even start raises `OnDisconnected` from inside this call.
  void Connect();

  /// Once a frame: advances the connect, and raises the events. The messages that came before a
  /// link was lost are delivered before `OnDisconnected`.
  void Update();

  /// Does nothing without an open connection. Throws `std::system_error` when the link is broken,
  /// or does not take the frame within two seconds; `OnDisconnected` then follows.
  void SendMsg(int32_t msgId, const google::protobuf::MessageLite& protoData);

  /// Discards the messages not yet delivered, and raises nothing. A pending connect goes on.
  void Close();

  /// Appends the message's frame to `ms`, and answers all that `ms` then holds.
  static platform::Bytes GetSendMessage(int32_t msgId,
                                        const google::protobuf::MessageLite& protoData,
                                        platform::Bytes& ms);

  platform::Event<const std::any&, const HUEventArgs*> OnConnected;
  platform::Event<const std::any&, const DisconnectEventArgs&> OnDisconnected;
  platform::Event<int32_t, const platform::Bytes&> OnMessage;

 private:
  static constexpr float _connectionTimeOut = 5;
  static constexpr std::chrono::milliseconds _sendTimeOut{2000};
  static constexpr std::chrono::milliseconds _receiveTimeOut{2000};

  void UpdateConnecting();
  void UpdateOpen();
  void DealWithMsg(const platform::TcpConnection& connection);
  void InvokeConnected();
  void InvokeDisconnected(const DisconnectEventArgs& e);

  bool _isInit = false;
  std::shared_ptr<platform::TcpConnection> _tcpClient;
  std::shared_ptr<platform::TcpConnection> _tcpConnectingClient;
  std::string _ipAddress;
  int32_t _port = 0;
  float _connectionOverTime = 0;
  platform::Bytes _sendStream;
  MessageReceiver _receiver;
};

}  // namespace QVLib::Network
