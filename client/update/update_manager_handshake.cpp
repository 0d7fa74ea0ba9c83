/*
 * Asks the resource server over a network connection for download addresses and a resource
 * version, then hands over to the application version phase. Repeated calls of
 * `ProcessConnectResServer` drive it: `Prepare` connects, `Processing` waits for the connection
 * and sends the request, `PostProcess` waits for the answer, and `Finish` leaves the phase and
 * closes the network. Network handlers only record a status, a state or a failure, which the next
 * call acts on. `UpdateResourceServer` must keep running too, since it delivers the messages and
 * enforces the reply deadline.
 */
#include <fmt/core.h>

#include <system_error>
#include <utility>

#include "client/core/qv_logger.h"
#include "client/settings/game_settings.h"
#include "client/update/handshake_messages.h"
#include "client/update/update_manager.h"
#include "platform/device/console.h"
#include "platform/device/device.h"
#include "platform/world/clock.h"

namespace ZR {
namespace {

using QVLib::QVLogger;

constexpr int kConnectionFailed = -2;
constexpr float kReplyTimeOutSeconds = 10;
constexpr int kPrimaryPriority = 100;
constexpr int kBackupPriority = 50;

}  // namespace

void UpdateManager::ProcessConnectResServer() {
  switch (m_CurrentState) {
    case EState::Prepare:
      if (!m_bWaitSDKCallback) {
        platform::Console::Info("UpdateManager.PrepareConnectResServer:direct district");
      }
      m_CurrentState = EState::Processing;
      return ConnectToResourceServer();
    case EState::Processing:
      // Until the connection stands, this falls through to the check below, so a disconnection
      // fails the pipeline both before and after the request is sent.
      if (m_ConnectStatus == EConnectStatus::Connected) return SendResourceRequest();
      [[fallthrough]];
    case EState::PostProcess:
      if (m_ConnectStatus == EConnectStatus::Disconnected) FailPipeline(kConnectionFailed);
      return;
    case EState::Finish:
      EnterPhase(EPhaseType::AppVersion);
      return CloseResourceServer();
    default:
      return;
  }
}

void UpdateManager::ConnectToResourceServer() {
  // Replaces a `Disconnected` left by an earlier attempt, which would otherwise fail the new one
  // while it waits.
  m_ConnectStatus = EConnectStatus::BeginConnect;
  const GameSettings& settings = GameSettings::GetInstance();
  const GameSettings::ServerURL server = settings.GetLoginServerURL();
  platform::Console::Info(fmt::format("UpdateManager.ConnectToResourceServer URL: {}:{}",
                                      server.IPAddress, server.Port));

  const auto network = m_ResourceServerNetwork = std::make_shared<QVLib::Network::NetworkSystem>();
  network->OnConnected += [this](const std::any&, const QVLib::Network::HUEventArgs*) {
    m_ConnectStatus = EConnectStatus::Connected;
    QVLogger::Log("资源服务器建立连接");
  };
  network->OnDisconnected += [this](const std::any&, const QVLib::Network::DisconnectEventArgs&) {
    m_ConnectStatus = EConnectStatus::Disconnected;
    QVLogger::Log("资源服务器断开连接");
  };
  network->OnMessage += {this, &UpdateManager::OnResourceServerMessage};

  // Set before `Connect`, so that a handler running inside that call has the last word on the
  // status.
  m_ConnectStatus = EConnectStatus::Connecting;
  network->Init(server.IPAddress, server.Port);
  network->Connect();
  QVLogger::Log(fmt::format("开始连接资源服务器: {}:{}", settings.URL_LoginServer,
                            settings.URL_LoginServer_Port));
}

void UpdateManager::SendResourceRequest() {
  // State and deadline are in place before the send, so an answer handled during it would not have
  // its `Finish` overwritten.
  m_CurrentState = EState::PostProcess;
  m_ReplyDeadline = platform::Clock::RealTime() + kReplyTimeOutSeconds;
  if (!m_ResourceServerNetwork) return FailPipeline(kConnectionFailed);
  try {
    m_ResourceServerNetwork->SendMsg(ServerResource::EMsgToLsfromCsReqResourceMsg,
                                     ServerResource::ReqNull());
  } catch (const std::system_error& error) {
    QVLogger::LogError(error.what());
    return FailPipeline(kConnectionFailed);
  }
  QVLogger::Log("向资源服务器发送消息: EMsgToLsfromCsReqResourceMsg");
}

void UpdateManager::UpdateResourceServer() {
  // The local copy keeps the network alive while its handlers run, even if one of them drops the
  // member.
  if (const auto network = m_ResourceServerNetwork) network->Update();
  // After the delivery, so that a reply which waited out one long frame still counts.
  if (m_CurrentPhase == EPhaseType::ConnectResServer && m_CurrentState == EState::PostProcess &&
      platform::Clock::RealTime() > m_ReplyDeadline) {
    QVLogger::LogError("the login server did not answer in time");
    FailPipeline(kConnectionFailed);
  }
}

void UpdateManager::CloseResourceServer() {
  // The member is emptied before `Close`, so a second call, or one made from a handler while
  // closing, does nothing.
  if (const auto network = std::exchange(m_ResourceServerNetwork, nullptr)) network->Close();
}

void UpdateManager::OnResourceServerMessage(int32_t msgId, const platform::Bytes& msgData) {
  QVLogger::Log(fmt::format("收到消息: {}", msgId));
  const bool answered = m_CurrentState == EState::Finish;
  // Once `Finish` is set, a repeated answer is ignored; it would add the same addresses to the
  // list again.
  if (msgId != ServerResource::EMsgToCsfromLsReqResourseMsg || answered) return;

  const auto reply = ServerResource::Parser<ServerResource::ResReqResourseMsg>::ParseFrom(msgData);
  const bool readable = reply && reply->has_reqstatus();
  if (!readable || reply->reqstatus().rccode() != 0) {
    QVLogger::LogError("获取服务器更新配置失败:" +
                       (readable ? reply->reqstatus().errorinfo() : "the reply has no status"));
    // No connection code here: the server did answer, but with a refusal or something unreadable.
    return FailPipeline();
  }
  QVLogger::Log("成功获取服务器更新配置");
  RefreshServerUrl({reply->resresoursemsg().begin(), reply->resresoursemsg().end()});
  m_CurrentState = EState::Finish;
}

// Takes the address from the first string and the version from the second; a missing one keeps its
// earlier value. On iOS, {"res", "1.2"} adds "res_iOS" with priority 100 and `m_strServerUrl` with
// priority 50, both for version "1.2".
void UpdateManager::RefreshServerUrl(const std::vector<std::string>& msgs) {
  if (!msgs.empty()) {
    const bool ios = platform::Device::Current().system == platform::OperatingSystem::Ios;
    m_ServerPrimaryUrl = ios ? fmt::format("{0}_iOS", msgs[0]) : msgs[0];
  }
  if (msgs.size() >= 2) m_ServerResVersion = msgs[1];

  if (!m_ServerPrimaryUrl.empty()) {
    m_ServerAddresses->Add({m_ServerPrimaryUrl, m_ServerResVersion, kPrimaryPriority});
  }
  if (!m_ServerPrimaryUrl.empty() || !m_ServerResVersion.empty()) {
    m_ServerAddresses->Add({m_strServerUrl, m_ServerResVersion, kBackupPriority});
  }
}

}  // namespace ZR
