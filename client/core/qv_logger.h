#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/qv_singleton.h"
#include "platform/base/math.h"

namespace QVLib {

/// Receives finished lines, on the thread that logged them. It may itself log.
class IQVLoggerListener {
 public:
  virtual ~IQVLoggerListener() = default;
  virtual void Log(const std::string& message) = 0;
};

/// Writes every line, whatever its channel, to the console as information.
class ConsoleLogListener final : public IQVLoggerListener {
 public:
  void Log(const std::string& message) override;
};

/// Passes "[CHANNEL]:message" to its listeners, between `Init` and `Uninit`. Any thread may call
/// anything. An exception from a listener reaches whoever logged.
class QVLogger final : public QVSingletonCreator<QVLogger> {
 public:
  enum class LOGCHANNEL { DEFAULT, WARNING, ERROR, INFO, SERVER, NUM };

  static void Log(std::string_view msg) { LogDefault(msg); }
  static void LogDefault(std::string_view msg) { Instance().Log(msg, LOGCHANNEL::DEFAULT); }
  static void LogWarning(std::string_view msg) { Instance().Log(msg, LOGCHANNEL::WARNING); }
  static void LogError(std::string_view msg) { Instance().Log(msg, LOGCHANNEL::ERROR); }
  static void LogInfo(std::string_view msg) { Instance().Log(msg, LOGCHANNEL::INFO); }
  static void LogServer(std::string_view msg) { Instance().Log(msg, LOGCHANNEL::SERVER); }

  /// A line for the editor's console; a built client writes it nowhere.
  static void LogEditor(std::string_view, platform::Color) {}

  /// What an editor makes of such a line: the message in a colour tag, on the `INFO` channel.
  static void LogEditorInternal(std::string_view msg, platform::Color color);

  void Log(std::string_view msg, LOGCHANNEL channel);

  /// These two do nothing before `Init`, and the next `Init` undoes them.
  void AddListener(std::shared_ptr<IQVLoggerListener> listener);
  void EnableChannel(LOGCHANNEL channel, bool isEnabled);

  void DisableAllChannel();

 protected:
  void onInit() override;

 private:
  // Guards the two fields, and is never held while a listener runs.
  std::mutex _mutex;
  std::array<bool, static_cast<size_t>(LOGCHANNEL::NUM)> _enabledChannel{};
  std::vector<std::shared_ptr<IQVLoggerListener>> _listeners;
};

}  // namespace QVLib
