#include "client/core/qv_logger.h"

#include <fmt/core.h>

#include <utility>

#include "platform/device/console.h"

namespace QVLib {
namespace {

constexpr std::array kChannelNames{"DEFAULT", "WARNING", "ERROR", "INFO", "SERVER"};

}  // namespace

void ConsoleLogListener::Log(const std::string& message) { platform::Console::Info(message); }

void QVLogger::LogEditorInternal(std::string_view msg, platform::Color color) {
  const auto byte = platform::Color::ToByte;
  const std::string rgba = fmt::format("{:02X}{:02X}{:02X}{:02X}", byte(color.r), byte(color.g),
                                       byte(color.b), byte(color.a));
  LogInfo(fmt::format("<color=#{0}>{1}</color>", rgba, msg));
}

void QVLogger::Log(std::string_view msg, LOGCHANNEL channel) {
  const auto index = static_cast<size_t>(channel);
  std::unique_lock lock(_mutex);
  if (!IsInited() || index >= _enabledChannel.size() || !_enabledChannel[index]) return;
  const auto listeners = _listeners;
  lock.unlock();

  const std::string line = fmt::format("[{0}]:", kChannelNames[index]).append(msg);
  for (const auto& listener : listeners) listener->Log(line);
}

void QVLogger::AddListener(std::shared_ptr<IQVLoggerListener> listener) {
  const std::lock_guard lock(_mutex);
  if (IsInited() && listener) _listeners.push_back(std::move(listener));
}

void QVLogger::EnableChannel(LOGCHANNEL channel, bool isEnabled) {
  const auto index = static_cast<size_t>(channel);
  const std::lock_guard lock(_mutex);
  if (IsInited() && index < _enabledChannel.size()) _enabledChannel[index] = isEnabled;
}

void QVLogger::DisableAllChannel() {
  const std::lock_guard lock(_mutex);
  _enabledChannel.fill(false);
}

void QVLogger::onInit() {
  // The old listeners go after the lock does: a destructor may log.
  decltype(_listeners) listeners{std::make_shared<ConsoleLogListener>()};
  const std::lock_guard lock(_mutex);
  _enabledChannel.fill(true);
  _listeners.swap(listeners);
}

}  // namespace QVLib
