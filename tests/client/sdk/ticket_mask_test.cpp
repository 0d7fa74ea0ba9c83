#include "client/sdk/ticket_mask.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/json.h"
#include "tests/support/allocation_counter.h"

namespace ZR {
namespace {

// Each row is masked by its key alone.
TEST(TicketMask, HidesTheValueAndLeavesTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"rvsdk_ticket":"XX","a":1})", R"({"rvsdk_ticket":"***","a":1})"},
      {"{\"rvsdk_ticket\"\t:\r\n \"XX\" }", "{\"rvsdk_ticket\"\t:\r\n \"***\" }"},
      {R"({"rvsdk_ticket":"X\",X\/X\u003d","rvsdk_ticket":"XX"})",
       R"({"rvsdk_ticket":"***","rvsdk_ticket":"***"})"},
      {R"("{\"rvsdk_ticket\":\"X\\\",X\\nX\"\n}")", R"("{\"rvsdk_ticket\":\"***\"\n}")"},
      {R"({\u0022rvsdk\\u005Fticket\u0022:\u0022XX\u0022})",
       R"({\u0022rvsdk\\u005Fticket\u0022:\u0022***\u0022})"},
      {R"(\\u0072vsdk_ticket\\":\\"XX\\"})", R"(\\u0072vsdk_ticket\\":\\"***\\"})"},
      // Where the end is in doubt, the rest goes too.
      {R"({"rvsdk_ticket":"X"X","a":1})", R"({"rvsdk_ticket":"***)"},
      {R"({"rvsdk_ticket":{"a":"X","b":"X"}})", R"({"rvsdk_ticket":***)"},
      {"{'rvsdk_ticket': 'XX'}", "{'rvsdk_ticket': '***"},
      {"/help?rvsdk_ticket=XX&a=1", "/help?rvsdk_ticket=***"},
      {"{\"rvsdk_ticket\": 票据}", "{\"rvsdk_ticket\": ***"},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(MaskTickets(text), masked);

  for (const char* text : {"", R"(消息 \u6d88\n\\ \u00 \)", R"(expected a member "rvsdk_ticket")",
                           R"({"rvsdk_ticket":"","a":1})", R"({"rvsdk_ticket":null,"a":1})"}) {
    EXPECT_EQ(MaskTickets(text), text);
  }
}

TEST(TicketMask, HoldsAtEveryDepthWhereverTheTextIsCut) {
  std::string text = R"({"code": 1, "data": {"rvsdk_ticket": "XX\/XX\nXX\u003dX", "a": "b"}})";
  for (int depth = 0; depth < 4; ++depth) {
    for (size_t length = 0; length <= text.size(); ++length) {
      const std::string masked = MaskTickets(text.substr(0, length));
      ASSERT_EQ(masked.find('X'), masked.npos) << masked;
    }
    text = platform::Json(text).Text();
  }
}

TEST(TicketMask, HidesCopiesOfAValueOfTheKeyInItsOwnTextAlone) {
  EXPECT_EQ(
      MaskTickets(R"({"url":"/a?t=abcd\/fghijklmnop%3D&b","rvsdk_ticket":"abcd/fghijklmnop==",)"
                  R"("again":"abcd/fghijklm"})"),
      R"({"url":"/a?t=***&b","rvsdk_ticket":"***","again":"***"})");
  EXPECT_EQ(MaskTickets(R"(abcd/fghijklmnop== rvsdk_ticket{"rvsdk_ticket":"abcd/fghijklmnop=="})"),
            "*** rvsdk_ticket***");
  EXPECT_EQ(MaskTickets("abcd/fghijklmnop=="), "abcd/fghijklmnop==");
}

TEST(TicketMask, RecognisesARememberedTicketWithoutItsKey) {
  RememberTicket("abcd/fghijklmnop==");
  EXPECT_EQ(MaskTickets(R"({"copy":"abcd\/fghijklmnop==","rvsdk_ticket":"abcd/fghijklmnop=="})"),
            R"({"copy":"***","rvsdk_ticket":"***"})");
  EXPECT_EQ(MaskTickets("abcd/fghijklmnop== at ?t=abcd/fghijklmnop%3D&a, a\\u0062cd/fghijklm"),
            "*** at ?t=***&a, ***");
}

// Every place is tried for the key, also one inside a copy, or inside the first characters of one.
TEST(TicketMask, HidesTheValueOfAKeyWithinACopy) {
  RememberTicket("abcd/fghijklmnop==");
  RememberTicket("QWxhZGRpbjprb3Blbg==");
  const std::pair<std::string, std::string> cases[] = {
      {R"(abcd/fghijklrvsdk_ticket":"XX","a":1})", R"(***":"***","a":1})"},
      {R"(QWxhZGRpbjprvsdk_ticket":"c2VjcmV0LXRpY2tldA==","a":1})", R"(***":"***","a":1})"},
      {R"(abcd/fghijkl-QWxhZGRpbjprvsdk_ticket":"XX"})", R"(***":"***"})"},
      {R"(abcd/fghijklQWxhZGRpbjprvsdk_ticket":"XX"})", R"(***":"***"})"},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(MaskTickets(text), masked);
}

// However many values of the key a text holds, each is recognised in the whole of it, and nulls
// and empty values take nothing from the others.
TEST(TicketMask, RecognisesEveryValueOfTheKeyThroughoutItsText) {
  std::string empty;
  for (int i = 0; i < 20; ++i) empty += R"({"rvsdk_ticket":null},{"rvsdk_ticket":""},)";
  EXPECT_EQ(MaskTickets("c2VjcmV0LXRp " + empty +
                        R"({"rvsdk_ticket":"c2VjcmV0LXRpY2tldA=="} c2VjcmV0LXRpY2tldA==)"),
            "*** " + empty + R"({"rvsdk_ticket":"***"} ***)");

  std::string text;
  std::string masked;
  for (int i = 0; i < 100; ++i) {
    const std::string ticket = "dGlja2V0" + std::to_string(1000 + i) + "MTEx";
    text = ticket + " " + text + R"({"rvsdk_ticket":")" + ticket + R"("},)";
    masked = "*** " + masked + R"({"rvsdk_ticket":"***"},)";
  }
  EXPECT_EQ(MaskTickets(text), masked);
}

// What a scope or a login makes known counts for the next line already, and a scope's tickets only
// while it lives.
TEST(TicketMask, KnowsTicketsFromTheMomentTheyAreToldAndForgetsAScopeThatEnds) {
  const std::string copy = "at c2NvcGVkLXRpY2tldA==";
  {
    const TicketScope scope(R"({"rvsdk_ticket":"c2NvcGVkLXRpY2tldA=="})");
    EXPECT_EQ(MaskTickets(copy), "at ***");
    EXPECT_EQ(MaskTickets("at bmV3bHktcmVtZW1iZXJlZA"), "at bmV3bHktcmVtZW1iZXJlZA");
    RememberTicket("bmV3bHktcmVtZW1iZXJlZA");
    EXPECT_EQ(MaskTickets("at bmV3bHktcmVtZW1iZXJlZA"), "at ***");
    {
      const TicketScope inner(R"({"rvsdk_ticket":"aW5uZXItdGlja2V0"})");
      EXPECT_EQ(MaskTickets("aW5uZXItdGlja2V0 c2NvcGVkLXRpY2tldA=="), "*** ***");
    }
    EXPECT_EQ(MaskTickets("aW5uZXItdGlja2V0 " + copy), "aW5uZXItdGlja2V0 at ***");
  }
  EXPECT_EQ(MaskTickets(copy), copy);
}

// The text still shows the start of a ticket, or of its key, that an escape before it seems to
// take.
TEST(TicketMask, SeesWhatAnEscapeSeemsToTake) {
  RememberTicket("ndGlja2V0MTExMTEx");
  const std::pair<std::string, std::string> cases[] = {
      {R"({"copy":"\u000eyI3ZmViNWVhMzE5","rvsdk_ticket":"eyI3ZmViNWVhMzE5"})",
       R"({"copy":"\u000***","rvsdk_ticket":"***"})"},
      {R"(at \ndGlja2V0MTExMTEx)", R"(at \***)"},
      {R"({"a":1,\rvsdk_ticket":"XX"})", R"({"a":1,\rvsdk_ticket":"***"})"},
  };
  for (const auto& [text, masked] : cases) EXPECT_EQ(MaskTickets(text), masked);
}

// One call takes less than twice its text, the result included: also where the result is longer
// than the text, or the text teaches many tickets, or holds copies of them before their keys.
TEST(TicketMask, TakesLessThanTwiceTheRoomOfItsText) {
  constexpr size_t kSize = 1 << 20;
  const auto repeated = [](std::string text, const std::function<std::string(int)>& then) {
    for (int i = 0; text.size() < kSize; ++i) text += then(i);
    return text;
  };
  const auto one = [](int) { return std::string(R"({"rvsdk_ticket":"A"},)"); };
  const auto keyed = [](int i) { return fmt::format(R"({{"rvsdk_ticket":"T{:012}"}},)", i); };
  const std::string texts[] = {
      // Each value of one character is written as three.
      repeated("", one),
      repeated(R"({"rvsdk_ticket":"bG9uZy10aWNrZXQ="},)", one),
      repeated(R"(bG9uZy10aWNr {"rvsdk_ticket":"bG9uZy10aWNrZXQ="},)", one),
      repeated("", keyed),
      repeated("", [](int i) { return fmt::format("{:04}rvsdk_ticket=", i % 10'000); }),
  };
  for (const std::string& text : texts) {
    const support::AllocationCounter counter;
    const std::string masked = MaskTickets(text);
    EXPECT_LT(counter.PeakBytes(), static_cast<int64_t>(2 * text.size())) << text.substr(0, 40);
    EXPECT_EQ(masked.find("bG9uZy10"), masked.npos);
    EXPECT_EQ(masked.find(R"("A")"), masked.npos);
  }
  RememberTicket("bG9uZy10aWNrZXQ=");
  for (const std::string& text : texts) {
    const support::AllocationCounter counter;
    const std::string masked = MaskTickets(text);
    EXPECT_LT(counter.PeakBytes(), static_cast<int64_t>(2 * text.size())) << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace ZR
