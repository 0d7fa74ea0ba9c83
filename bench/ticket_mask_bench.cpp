#include <benchmark/benchmark.h>
#include <fmt/core.h>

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

// The first eleven characters of sixteen tickets, which differ only in their twelfth.
const std::string kShared = "c2VjcmV0LXR";

// Four letters, different for each `i` of a 4 MiB answer.
std::string Name(int i) {
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string name;
  for (int digit = 0; digit < 4; ++digit, i /= static_cast<int>(kLetters.size())) {
    name += kLetters[i % kLetters.size()];
  }
  return name;
}

// What the dispatcher masks for one answer of 4 MiB made of `chunk(0)`, `chunk(1)` and so on: the
// message that carries it from the Android side, where it is escaped once more, and the answer
// twice, as a route that quotes it does.
struct Lines {
  std::string message;
  std::string answer;
  std::string quoted;
};

Lines LinesOf(const std::function<std::string(int)>& chunk) {
  std::string answer;
  for (int i = 0; answer.size() < kAnswerBytes; ++i) answer += chunk(i);
  const std::string message = platform::Json(platform::Json::Object{{"modulename", "xsdk"},
                                                                    {"methodname", "queryServers"},
                                                                    {"result", answer}})
                                  .Text();
  return {message, "result:" + answer, "queryServers result:" + answer};
}

// The time grows with the answer alone, whatever it holds, and the heap grows by less than twice
// its size. The heap figure is the most it grew by while the three lines were masked.
void MaskHostileAnswer(benchmark::State& state, const std::function<std::string(int)>& chunk) {
  for (const auto& ticket : kTickets) ZR::RememberTicket(ticket);
  const Lines lines = LinesOf(chunk);
  int64_t peak = 0;
  for (auto _ : state) {
    const bench::AllocationCounter counter;
    {
      const ZR::TicketScope scope(lines.message);
      for (const std::string* line : {&lines.message, &lines.answer, &lines.quoted}) {
        const std::string masked = ZR::MaskTickets(*line);
        benchmark::DoNotOptimize(masked.data());
      }
    }
    peak = std::max(peak, counter.PeakBytes());
  }
  state.counters["answer_MiB"] = static_cast<double>(lines.answer.size()) / kMebibyte;
  state.counters["heap_MiB"] = static_cast<double>(peak) / kMebibyte;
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
// Sixteen tickets that share their first eleven characters, then those eleven again and again:
// every place nearly starts a copy of each.
BENCHMARK_CAPTURE(MaskHostileAnswer, shared_heads, [](int i) {
  return i < 16 ? R"({"rvsdk_ticket":")" + kShared + "ABCDEFGHIJKLMNOP"[i] + R"(0000"},)" : kShared;
})->Unit(benchmark::kMicrosecond);
// The same, with a run of backslashes after each repeat, which a reader must see through.
BENCHMARK_CAPTURE(MaskHostileAnswer, shared_heads_backslashes, [](int i) {
  return i < 16 ? R"({"rvsdk_ticket":")" + kShared + "ABCDEFGHIJKLMNOP"[i] + R"(0000"},)"
                : kShared + std::string(16, '\\');
})->Unit(benchmark::kMicrosecond);
// The key with a null value again and again, as a list of accounts may carry, and one ticket.
BENCHMARK_CAPTURE(MaskHostileAnswer, null_keys, [](int i) {
  return i == 1000 ? std::string(R"({"rvsdk_ticket":"c2VjcmV0LXRpY2tldA=="},)")
                   : std::string(R"({"rvsdk_ticket":null},)");
})->Unit(benchmark::kMicrosecond);
// Keys with no clear end, each after a value of its own: a new ticket every seventeen characters.
BENCHMARK_CAPTURE(MaskHostileAnswer, unended_distinct_keys, [](int i) {
  return Name(i) + "rvsdk_ticket=";
})->Unit(benchmark::kMicrosecond);
// Escapes that stand for backslashes, one after another, so that one character spans many.
BENCHMARK_CAPTURE(MaskHostileAnswer, escaped_backslashes, [](int i) {
  return i % 64 == 63 ? std::string("\\u005Cn") : std::string("\\u005C");
})->Unit(benchmark::kMicrosecond);
// Line breaks as JSON writes them, which a reader from inside each sees otherwise.
BENCHMARK_CAPTURE(MaskHostileAnswer, escaped_line_breaks, [](int) {
  return std::string("\\n");
})->Unit(benchmark::kMicrosecond);
// Every character written as an escape of its code.
BENCHMARK_CAPTURE(MaskHostileAnswer, escaped_codes, [](int i) {
  return fmt::format("\\u{:04x}", 'A' + i % 26);
})->Unit(benchmark::kMicrosecond);
// The same, with each value's own characters written as escapes of their codes.
BENCHMARK_CAPTURE(MaskHostileAnswer, unended_distinct_escaped_keys, [](int i) {
  std::string escaped;
  for (const char c : Name(i)) escaped += fmt::format("\\u{:04x}", c);
  return escaped + "rvsdk_ticket=";
})->Unit(benchmark::kMicrosecond);
// Copies of many tickets, each of them different, and then the keys that name them.
BENCHMARK_CAPTURE(MaskHostileAnswer, copies_of_many_tickets, [](int i) {
  constexpr int kCopies = 120'000;
  return i < kCopies ? Name(i) + "rvsdk_tic " : Name(i - kCopies) + "rvsdk_ticket=";
})->Unit(benchmark::kMicrosecond);

}  // namespace
