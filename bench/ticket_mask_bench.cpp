#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>

#include "bench/allocation_counter.h"
#include "client/sdk/ticket_mask.h"
#include "platform/base/json.h"

namespace {

constexpr size_t kAnswerBytes = 4 << 20;
constexpr double kMebibyte = 1 << 20;

// The four tickets of the latest logins, whose copies are searched for everywhere.
const std::string kTickets[] = {"eyJydnNka191c2VyX2lkIjoiMSJ9", "eyJuIjoyLCJydnNka191c2VyX2lk",
                                "c2VjcmV0MDAwMDAwMDAwMDAwMDAw", "dGlja2V0MTExMTExMTExMTExMTEx"};

// An answer of 4 MiB made of `chunk(0)`, `chunk(1)` and so on, in the message that carries it from
// the Android side, where it is escaped once more.
std::string Message(const std::function<std::string(int)>& chunk) {
  std::string answer;
  for (int i = 0; answer.size() < kAnswerBytes; ++i) answer += chunk(i);
  return platform::Json(platform::Json::Object{{"modulename", "platform"},
                                               {"methodname", "login"},
                                               {"result", answer}})
      .Text();
}

// The time grows with the message alone, whatever it holds, and the memory stays under twice its
// size. The memory figure is all that one call takes from the heap, an upper bound for its peak.
void MaskHostileAnswer(benchmark::State& state, const std::function<std::string(int)>& chunk) {
  for (const auto& ticket : kTickets) ZR::RememberTicket(ticket);
  const std::string message = Message(chunk);
  int64_t taken = 0;
  for (auto _ : state) {
    const bench::AllocationCounter counter;
    const std::string masked = ZR::MaskTickets(message);
    benchmark::DoNotOptimize(masked.data());
    taken = std::max(taken, counter.AllocatedBytes());
  }
  state.counters["message_MiB"] = static_cast<double>(message.size()) / kMebibyte;
  state.counters["heap_MiB"] = static_cast<double>(taken) / kMebibyte;
}

// The yardstick: a long list of servers, with nothing to hide.
BENCHMARK_CAPTURE(MaskHostileAnswer, server_list, [](int i) {
  return R"({"id":)" + std::to_string(i) + R"(,"name":"Server )" + std::to_string(i) +
         R"(","address":"10.0.0.1:8000","state":"open"},)";
})->Unit(benchmark::kMicrosecond);
// The key again and again, without a clear end to its value.
BENCHMARK_CAPTURE(MaskHostileAnswer, unended_keys, [](int) {
  return R"("rvsdk_ticket":")";
})->Unit(benchmark::kMicrosecond);
// As many whole members, each with a ticket of its own.
BENCHMARK_CAPTURE(MaskHostileAnswer, distinct_members, [](int i) {
  return R"({"rvsdk_ticket":"T)" + std::to_string(100'000'000'000 + i) + "\"},";
})->Unit(benchmark::kMicrosecond);
// A value, then its first characters again and again, with nothing to end their copy.
BENCHMARK_CAPTURE(MaskHostileAnswer, unended_copies, [](int i) {
  return i == 0 ? std::string(R"({"rvsdk_ticket":"aaaaaaaaaaaa"})") : std::string(64, 'a');
})->Unit(benchmark::kMicrosecond);
// Nothing to hide, but every character starts something that nearly is: a key, an escape, a copy.
BENCHMARK_CAPTURE(MaskHostileAnswer, near_misses, [](int i) {
  return i % 3 == 0   ? std::string("rvsdk_tickeX")
         : i % 3 == 1 ? std::string("\\u0072\\\\\\n")
                      : kTickets[i % 4].substr(0, 11) + "!";
})->Unit(benchmark::kMicrosecond);

}  // namespace
