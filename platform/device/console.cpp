/*
 * Funnels both levels through Write, which holds one process-wide lock while it checks the switch
 * and then feeds the sink or the level's stream.
 */
#include "platform/device/console.h"

#include <cstdio>
#include <mutex>

#include "platform/base/immortal.h"

namespace platform {
namespace {

struct ConsoleState {
  // Recursive because the sink runs under the lock: one that itself writes a line locks it again
  // on the same thread.
  std::recursive_mutex mutex;
  Console::Sink sink;
  bool enabled = true;
};

void Write(Console::Level level, std::string_view line) {
  auto& console = Immortal<ConsoleState>();
  const std::lock_guard lock(console.mutex);
  if (!console.enabled) return;
  if (console.sink) return console.sink(level, line);
  std::FILE* const stream = level == Console::Level::Error ? stderr : stdout;
  // Text and newline go out in one fwrite, so another printing thread does not land between them.
  const std::string whole = std::string(line) + '\n';
  std::fwrite(whole.data(), 1, whole.size(), stream);
  std::fflush(stream);
}

}  // namespace

void Console::Info(std::string_view line) { Write(Level::Info, line); }

void Console::Error(std::string_view line) { Write(Level::Error, line); }

void Console::SetEnabled(bool enabled) {
  auto& console = Immortal<ConsoleState>();
  const std::lock_guard lock(console.mutex);
  console.enabled = enabled;
}

void Console::SetSink(Sink sink) {
  auto& console = Immortal<ConsoleState>();
  const std::lock_guard lock(console.mutex);
  console.sink = std::move(sink);
}

}  // namespace platform
