#pragma once

#include <cstdint>

namespace ZR {

/// Logs the speed of a package download, and tells the event log once when much of it came slowly.
class DownloadSpeedMonitor {
 public:
  /// In KB a second: a step at or below it is slow.
  static constexpr int LOW_DOWNLOAD_SPEED_VALUE_THRESHOLD = 100;
  /// The KB of slow steps that make a poor network.
  static constexpr int LOW_DOWNLOAD_SPPED_SIZE_THRESHOLD = 10240;

  /// The slow total carries over from earlier requests.
  void OnRequestStart();

  /// The bytes of the current request so far, and its announced length or 0.
  void OnProgress(uint64_t downloaded, uint64_t downloadLength);

 private:
  void CountSlowStep(float kb, float speed);

  float m_fLowDownloadSpeedTotalSize = 0;
  bool m_bHasNotifyLowDownloadSpeed = false;
  float m_LastDownloadTime = 0;
  uint64_t m_LastDownloadedSize = 0;
};

}  // namespace ZR
