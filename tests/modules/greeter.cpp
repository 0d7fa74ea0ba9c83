#include "client/core/thread_manager.h"
#include "platform/device/console.h"
#include "platform/world/component.h"
#include "platform/world/type_registry.h"

namespace {

/// Queues a line through a singleton of the client.
class Greeter final : public platform::Component {
  void OnCreate() override {
    QVLib::ThreadManager::Instance().QueueOnMainThread(
        [](const std::any&) { platform::Console::Info("hello from the module"); });
  }
};

const platform::Registration<Greeter> kGreeter("Greeter");

}  // namespace
