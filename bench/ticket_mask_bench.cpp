#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "client/sdk/ticket_mask.h"
#include "platform/base/json.h"
#include "tests/support/allocation_counter.h"

namespace {

constexpr size_t kAnswerBytes = 4 << 20;
constexpr double kMebibyte = 1 << 20;

// The four tickets of the latest logins, whose copies are searched for everywhere.
const std::string kTickets[] = {"eyJydnNka191c2VyX2lkIjoiMSJ9", "eyJuIjoyLCJydnNka191c2VyX2lk",
                                "c2VjcmV0MDAwMDAwMDAwMDAwMDAw", "dGlja2V0MTExMTExMTExMTExMTEx"};

// The first eleven characters of sixteen tickets, which differ only in their twelfth.
const std::string kShared = "c2VjcmV0LXR";

constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Four letters, different for each `i` of a 4 MiB answer.
std::string Name(int i) {
  std::string name;
  for (int digit = 0; digit < 4; ++digit, i /= static_cast<int>(kLetters.size())) {
    name += kLetters[i % kLetters.size()];
  }
  return name;
}

// Sixty-four letters as if at random, different for each `i`.
std::string Letters(int i) {
  std::minstd_rand random(static_cast<uint32_t>(i) + 1);
  std::string letters(64, ' ');
  for (char& c : letters) c = kLetters[random() % kLetters.size()];
  return letters;
}

// The chunks of 3 MiB of letters, then of keys with no clear end, each after a value of its own
// that holds `odd`, which the message that carries the answer writes otherwise: so the values of
// the answer's lines are new to the scope, and every place of the letters must be asked whether a
// copy begins there.
std::function<std::string(int)> LettersThenKeys(std::string odd) {
  return [odd](int i) {
    constexpr int kLetterChunks = (3 << 20) / 64;
    return i < kLetterChunks ? Letters(i) : Name(i) + odd + "rvsdk_ticket=";
  };
}

// The chunks of members whose values begin with each pair of characters inside `escape`, but those
// that hold a backslash, which no ticket does; then of `escape` again and again, so that a reader
// from any place inside it may begin one of them.
std::function<std::string(int)> PairsThenEscapes(std::string escape) {
  return [escape](int i) {
    for (size_t pair = 0; pair + 1 < escape.size(); ++pair) {
      const std::string first = escape.substr(pair, 2);
      if (first.find('\\') != first.npos || i-- > 0) continue;
      return R"({"rvsdk_ticket":")" + first + Name(static_cast<int>(pair)) + "zzzzzz\"},";
    }
    return escape;
  };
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

// The time grows in step with the answer, faster for each MiB where it names many tickets, and one
// call's heap grows by less than twice its line. `heap_MiB` is the most the heap grew by while the
// three lines were masked in their scope, and `call_x` the most that one call made it grow by, over
// the size of its line.
void MaskHostileAnswer(benchmark::State& state, const std::function<std::string(int)>& chunk) {
  for (const auto& ticket : kTickets) ZR::RememberTicket(ticket);
  const Lines lines = LinesOf(chunk);
  int64_t peak = 0;
  double call = 0;
  for (auto _ : state) {
    const support::AllocationCounter whole;
    // A counter's peak holds only until the next one is made, so each step has one of its own.
    const auto step = [&](const std::function<void()>& run) {
      const int64_t before = whole.LiveBytes();
      const support::AllocationCounter counter;
      run();
      peak = std::max(peak, before + counter.PeakBytes());
      return counter.PeakBytes();
    };
    {
      std::optional<ZR::TicketScope> scope;
      step([&] { scope.emplace(lines.message); });
      for (const std::string* line : {&lines.message, &lines.answer, &lines.quoted}) {
        const int64_t grown = step([line] {
          const std::string masked = ZR::MaskTickets(*line);
          benchmark::DoNotOptimize(masked.data());
        });
        call = std::max(call, static_cast<double>(grown) / static_cast<double>(line->size()));
      }
    }
  }
  state.counters["answer_MiB"] = static_cast<double>(lines.answer.size()) / kMebibyte;
  state.counters["heap_MiB"] = static_cast<double>(peak) / kMebibyte;
  state.counters["call_x"] = call;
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

// 3 MiB of letters, then keys whose values each hold a byte above 127, which the message writes as
// U+FFFD.
BENCHMARK_CAPTURE(MaskHostileAnswer, letters_then_keys_above_127, LettersThenKeys("\x80"))
    ->Unit(benchmark::kMicrosecond);
// The same with a backspace, which the message writes as an escape.
BENCHMARK_CAPTURE(MaskHostileAnswer, letters_then_keys_backspace, LettersThenKeys("\b"))
    ->Unit(benchmark::kMicrosecond);
// An escape of a backslash before an escape of a letter, again and again, after values that begin
// with each pair of characters inside them.
BENCHMARK_CAPTURE(MaskHostileAnswer, pairs_then_escaped_escapes, PairsThenEscapes("\\u005Cu0041"))
    ->Unit(benchmark::kMicrosecond);
// The same with a sign in the inner escape, which the number reader takes.
BENCHMARK_CAPTURE(MaskHostileAnswer, pairs_then_signed_escapes, PairsThenEscapes("\\u005Cu+041"))
    ->Unit(benchmark::kMicrosecond);
// One long ticket that the scope does not know, for its backspace, then members whose values are
// one character each, which the result writes as three.
BENCHMARK_CAPTURE(MaskHostileAnswer, one_character_values, [](int i) {
  return i == 0 ? std::string("{\"rvsdk_ticket\":\"bG9uZy1\b0aWNrZXQtZm9yLW1hbnk=\"},")
                : std::string(R"({"rvsdk_ticket":"A"},)");
})->Unit(benchmark::kMicrosecond);

}  // namespace
