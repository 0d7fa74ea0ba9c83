#include "client/update/download_speed_monitor.h"

#include <fmt/core.h>

#include <utility>

#include "client/core/data_log_main.h"
#include "client/core/qv_logger.h"
#include "platform/world/clock.h"

namespace ZR {

using QVLib::QVLogger;

void DownloadSpeedMonitor::OnRequestStart() {
  m_LastDownloadTime = platform::Clock::SceneTime();
  m_LastDownloadedSize = 0;
}

void DownloadSpeedMonitor::OnProgress(uint64_t downloaded, uint64_t downloadLength) {
  const float now = platform::Clock::SceneTime();
  const float seconds = now - std::exchange(m_LastDownloadTime, now);
  const uint64_t bytes = downloaded - std::exchange(m_LastDownloadedSize, downloaded);
  if (seconds <= 0) return;

  const float kb = static_cast<float>(bytes) / 1024;
  const float speed = kb / seconds;
  if (!m_bHasNotifyLowDownloadSpeed) CountSlowStep(kb, speed);
  const float fraction =
      downloadLength > 0 ? static_cast<float>(downloaded) / static_cast<float>(downloadLength) : 0;
  QVLogger::Log(fmt::format("download process: {0}/{1} ({2}), {3}K [ {4} K/s ]", downloaded,
                            downloadLength, fraction, kb, speed));
}

void DownloadSpeedMonitor::CountSlowStep(float kb, float speed) {
  if (speed > LOW_DOWNLOAD_SPEED_VALUE_THRESHOLD) return;
  m_fLowDownloadSpeedTotalSize += kb;
  QVLogger::Log(fmt::format("Poor Network Info:{0} K lowspeed {1} K/s ",
                            m_fLowDownloadSpeedTotalSize, LOW_DOWNLOAD_SPEED_VALUE_THRESHOLD));
  if (m_fLowDownloadSpeedTotalSize < LOW_DOWNLOAD_SPPED_SIZE_THRESHOLD) return;
  DataLogMain::OnPoorNetwork();
  m_bHasNotifyLowDownloadSpeed = true;
  QVLogger::Log("Poor Network DataLogMain");
}

}  // namespace ZR
