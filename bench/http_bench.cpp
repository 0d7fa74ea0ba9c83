#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <thread>

#include "platform/net/http_request.h"
#include "platform/world/frame.h"
#include "tests/support/mirror.h"
#include "tests/support/process.h"

namespace {

using platform::HttpRequest;
using platform::HttpResponse;

constexpr int kSmallFiles = 2000;
constexpr size_t kSmallFileSize = 16 << 10;

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// Must reach 200 MB/s at 60 frames a second, and hold at most 16 MiB at any frame rate. The memory
// figure is how far the peak of the process has risen since before the first stream.
void StreamAtFramesPerSecond(benchmark::State& state) {
  const std::chrono::nanoseconds period(1'000'000'000 / state.range(0));
  support::Mirror mirror;
  mirror.Misbehave({.body = "", .endless = true});
  static const double peak_before = PeakMiB();

  int64_t received = 0;
  const auto request = HttpRequest::Send(
      {.url = mirror.Url("package"), .fragment_size = 128 << 10},
      {.on_fragment = [&](auto&, platform::ByteView fragment) { received += fragment.size(); },
       .on_complete = [&](auto*) { state.SkipWithError("the stream has ended"); }});
  auto next_frame = std::chrono::steady_clock::now();
  for (auto _ : state) {
    std::this_thread::sleep_until(next_frame += period);
    platform::RunFrame(std::chrono::duration<double>(period).count());
  }
  state.counters["MB"] = {static_cast<double>(received) / 1e6, benchmark::Counter::kIsRate};
  state.counters["extra_peak_MiB"] = PeakMiB() - peak_before;
}
BENCHMARK(StreamAtFramesPerSecond)->Arg(60)->Iterations(180)->UseRealTime();
BENCHMARK(StreamAtFramesPerSecond)->Arg(2)->Iterations(4)->UseRealTime();

// Each is requested from the completion of the one before, with the frames back to back.
void SmallFilesInTurn(benchmark::State& state) {
  support::Mirror mirror;
  mirror.Serve("file", support::RandomBytes(kSmallFileSize));
  for (auto _ : state) {
    int left = kSmallFiles;
    HttpRequest request;
    std::function<void(HttpResponse*)> next = [&](HttpResponse*) {
      if (left-- > 0)
        request = HttpRequest::Send({.url = mirror.Url("file")}, {.on_complete = next});
    };
    next(nullptr);
    while (left >= 0) platform::RunFrame(0);
  }
  if (mirror.BytesSent() < (state.iterations() * kSmallFiles - 1) * kSmallFileSize) {
    state.SkipWithError("requests have failed");
  }
  state.counters["connections"] = mirror.Connections();
}
BENCHMARK(SmallFilesInTurn)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// The yardstick for the one above.
void SmallFilesInTurnByCurl(benchmark::State& state) {
  support::Mirror mirror;
  mirror.Misbehave({.body = support::RandomBytes(kSmallFileSize)});
  const std::string urls = mirror.Url("[1-" + std::to_string(kSmallFiles) + "]");
  for (auto _ : state) {
    support::Process curl({"curl", "--silent", "--fail", "--output", "/dev/null", urls});
    if (curl.Wait() != 0) state.SkipWithError("curl has failed");
  }
}
BENCHMARK(SmallFilesInTurnByCurl)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
