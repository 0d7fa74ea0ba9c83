#include "player/frame_loop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <utility>

#include "platform/device/application.h"
#include "platform/world/frame.h"
#include "platform/world/scenes.h"
#include "player/click_script.h"

namespace player {
namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// The last signal that asked the run to end; 0 while none has.
std::atomic<int> caught_signal = 0;

std::optional<std::string> FirstActive(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (platform::SceneObject::FindByPath(path)) return path;
  }
  return std::nullopt;
}

std::optional<Stop> ReasonToStop(const Options& options, const Outcome& outcome, Seconds elapsed) {
  if (outcome.until) return Stop::Until;
  if (platform::Scenes::HasFailedLoad()) return Stop::UnusablePackage;
  if (caught_signal != 0 || !platform::Application::IsRunning()) return Stop::Quit;
  if (options.timeout && elapsed.count() >= *options.timeout) return Stop::Timeout;
  return std::nullopt;
}

}  // namespace

void CatchSignals() {
  for (const int signal : {SIGINT, SIGTERM})
    std::signal(signal, [](int caught) { caught_signal = caught; });
  // A closed console or a file-size limit is a failed write, not the end of the process.
  for (const int signal : {SIGPIPE, SIGXFSZ}) std::signal(signal, SIG_IGN);
}

Outcome RunFrames(const Options& options, Window* window) {
  const auto period =
      std::chrono::duration_cast<Clock::duration>(Seconds(options.fps > 0 ? 1.0 / options.fps : 0));
  std::function<void()> draw;
  if (window) draw = [window] { window->Draw(); };
  ClickScript clicks(options.clicks);

  const auto start = Clock::now();
  Outcome outcome;
  for (auto previous = start, due = start;;) {
    const auto begin = Clock::now();
    if (window) window->TakeInput();
    platform::RunFrame(Seconds(begin - std::exchange(previous, begin)).count(), draw);
    const auto end = Clock::now();

    ++outcome.frames;
    outcome.longest_frame_ms =
        std::max(outcome.longest_frame_ms, Seconds(end - begin).count() * 1e3);
    outcome.until = FirstActive(options.until);
    if (const auto stop = ReasonToStop(options, outcome, end - start)) {
      outcome.stop = *stop;
      if (*stop == Stop::Quit) outcome.signal = caught_signal;
      return outcome;
    }
    clicks.Step();
    // A late frame is not made up for by hurrying the next ones.
    due = std::max(due + period, end);
    std::this_thread::sleep_until(due);
  }
}

}  // namespace player
