/*
 * Checks which messages get through as the logger is started, filtered, restarted and stopped.
 * Lines are written only between Init and Uninit and on enabled channels, and a listener may log
 * in turn. A second test logs from a worker while the main thread reconfigures.
 */
#include "client/core/qv_logger.h"

#include <thread>

#include "tests/support/sandbox.h"

namespace QVLib {
namespace {

using Logger = support::Sandbox;
using Channel = QVLogger::LOGCHANNEL;
using testing::ElementsAre;

struct Echo : IQVLoggerListener {
  void Log(const std::string& message) override {
    // The answer goes to the server channel, so it does not set the listener off again.
    if (message.starts_with("[ERROR]")) QVLogger::LogServer("echo");
  }
};

TEST_F(Logger, WritesOnlyWhileStartedAndSwitchedOn) {
  QVLogger& logger = QVLogger::Instance();
  QVLogger::LogError("too early");
  logger.Init();
  logger.AddListener(std::make_shared<Echo>());
  logger.EnableChannel(Channel::WARNING, false);
  logger.EnableChannel(Channel::NUM, true);
  logger.Log("no channel", Channel::NUM);
  QVLogger::Log("{a}");
  QVLogger::LogWarning("off");
  QVLogger::LogError("b");
  logger.DisableAllChannel();
  QVLogger::LogInfo("off");
  // A second Init switches the channels back on and drops the listeners, so the next error gets no
  // echo.
  logger.Init();
  QVLogger::LogError("no echo");
  QVLogger::LogEditorInternal("c", {1, 0.5f, 0, 1});
  logger.Uninit();
  QVLogger::LogError("too late");

  EXPECT_THAT(Infos(), ElementsAre("[DEFAULT]:{a}", "[ERROR]:b", "[SERVER]:echo", "[ERROR]:no echo",
                                   "[INFO]:<color=#FF8000FF>c</color>"));
}

TEST_F(Logger, AWorkerMayLogWhileTheMainThreadReconfigures) {
  QVLogger& logger = QVLogger::Instance();
  logger.Init();
  std::thread worker([] {
    for (int i = 0; i < 2000; ++i) QVLogger::LogError("x");
  });
  for (int i = 0; i < 2000; ++i) {
    logger.AddListener(std::make_shared<Echo>());
    logger.EnableChannel(Channel::SERVER, false);
    logger.Init();
  }
  worker.join();
  // Repeated Init calls must not interrupt logging: not one of the worker's lines may be lost.
  EXPECT_EQ(LinesWith("[ERROR]:x").size(), 2000u);
}

}  // namespace
}  // namespace QVLib
