/*
 * Checks how records are mapped to JSON and back through a sample type, and that errors never
 * repeat the input, which may hold something private.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/base/json_mapping.h"

namespace platform {
namespace {

enum class Kind { Plain, Fancy };

// Parts holds further Items, so one record covers nesting as well. The order in the macro is the
// order of the written fields.
struct Item {
  std::string Name = "default";
  int32_t Count = 0;
  int64_t Size = 0;
  Kind Type = Kind::Plain;
  std::optional<std::string> Hash;
  std::vector<Item> Parts;
  std::map<std::string, bool> Flags;

  PLATFORM_JSON_FIELDS(Name, Count, Size, Type, Hash, Parts, Flags)
};

Item Read(std::string_view text) {
  Item item;
  FromJson(Json::Parse(text), item);
  return item;
}

TEST(Json, RecordsTravelByFieldNameInFieldOrder) {
  // Null leaves a field at its default, the unknown "Other" is dropped, and 2.0 is accepted for an
  // integer. A missing Hash is written as null, while an empty one stays "".
  const Item item =
      Read(R"({"Flags": {"a": true}, "Parts": [{"Name": null, "Hash": ""}], "Other": 1,
                             "Size": 5000000000, "Type": 1, "Name": "英\"", "Count": 2.0})");
  EXPECT_EQ(ToJson(item).Text(),
            R"({"Name":"英\"","Count":2,"Size":5000000000,"Type":1,"Hash":null,"Parts":[)"
            R"({"Name":"default","Count":0,"Size":0,"Type":0,"Hash":"","Parts":[],"Flags":{}}],)"
            R"("Flags":{"a":true}})");
  EXPECT_EQ(Json::Parse(R"({"a":[1],"b":{}})").Text(true),
            "{\n  \"a\": [\n    1\n  ],\n  \"b\": {}\n}");
}

TEST(Json, BadInputThrowsWithoutBeingQuoted) {
  // The numbers are one past the largest int32_t, one past the largest int64_t, and beyond a
  // double. The 100,000 brackets must end in a JsonError, not in a stack overflow.
  const std::string cases[] = {"",
                               R"({"Name": "secret)",
                               R"({"Name": secret})",
                               R"({} "secret")",
                               R"(["secret"])",
                               R"({"Count": "secret"})",
                               R"({"Count": 2147483648})",
                               R"({"Size": 9223372036854775808})",
                               R"({"Size": 1e999})",
                               std::string(100'000, '[')};
  for (const std::string& text : cases) {
    EXPECT_THAT([&] { Read(text); },
                testing::ThrowsMessage<JsonError>(testing::Not(testing::HasSubstr("secret"))))
        << text.substr(0, 40);
  }
}

}  // namespace
}  // namespace platform
