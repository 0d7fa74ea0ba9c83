/*
 * Pins the edge cases of the core helpers: a full, empty or misused pool, blank against broken
 * JSON, local time against Unix seconds, a clipboard call without an activity, and methods called
 * by name. Sample serves as pooled object, JSON record and registered type at once. The sandbox
 * fixture collects the logged lines that the tests compare.
 */
#include <cstdlib>

#include "client/core/class_object_pool.h"
#include "client/core/clipboard_helper.h"
#include "client/core/json_helper.h"
#include "client/core/qv_method_info.h"
#include "client/core/time_helper.h"
#include "platform/device/android.h"
#include "tests/support/sandbox.h"

namespace QVLib {

struct Sample {
  static void Describe(platform::Type& type) {
    type.Method("Add", &Sample::Add).Method("Answer", &Sample::Answer);
  }
  static int Answer() { return 42; }
  int Add(int more) { return Value += more; }

  int Value = 0;
  PLATFORM_JSON_FIELDS(Value)
};

namespace {

using namespace std::chrono;
using Helpers = support::Sandbox;
using testing::ElementsAre;

TEST_F(Helpers, APoolReusesUpToItsMaximumAndRefusesARepeat) {
  QVLogger::Instance().Init();
  ClassObjectPool<Sample> pool(2);
  EXPECT_EQ(pool.Spawn(false), nullptr);
  const auto a = pool.Spawn(), b = pool.Spawn(), c = pool.Spawn();
  EXPECT_TRUE(pool.Recycle(a));
  EXPECT_FALSE(pool.Recycle(a) || pool.Recycle(nullptr));
  EXPECT_EQ(pool.NoRecycleCount(), 2);
  EXPECT_TRUE(pool.Recycle(b));
  // The pool already holds its two, so c is turned away, yet it no longer counts as out: 3
  // spawned, less a, b and c, leaves 0.
  EXPECT_FALSE(pool.Recycle(c));
  EXPECT_EQ(pool.NoRecycleCount(), 0);
  EXPECT_EQ(pool.Spawn(), b);
  EXPECT_THAT(Infos(), ElementsAre("[ERROR]:缓存池重复回收: QVLib.Sample"));

  pool.Preload();
  // Spawning b left only a in the pool, and Preload adds two without regard to the maximum: 1 + 2
  // = 3 spawns succeed and the fourth finds nothing.
  for (int i = 0; i < 3; ++i) EXPECT_NE(pool.Spawn(false), nullptr);
  EXPECT_EQ(pool.Spawn(false), nullptr);
}

TEST_F(Helpers, JsonTellsNothingFromMalformed) {
  EXPECT_EQ(JsonHelper::Deserialize<Sample>("\xEF\xBB\xBF{\"Value\": 3}")->Value, 3);
  EXPECT_FALSE(JsonHelper::Deserialize<Sample>(" \n") || JsonHelper::Deserialize<Sample>("null"));
  EXPECT_THROW(JsonHelper::Deserialize<Sample>("{"), platform::JsonError);
  const std::string list = R"([{"Value":1},{"Value":2}])";
  EXPECT_EQ(JsonHelper::ClassesToJson(JsonHelper::LocalJsonToClasses<Sample>(list), true), list);
}

TEST_F(Helpers, TimeStampsCountFromTheLocalEpoch) {
  // POSIX offsets are subtracted, so EAST-8 is UTC+8 and the Unix epoch falls at 08:00 local time.
  // tzset makes the C library read the change.
  setenv("TZ", "EAST-8", 1);
  tzset();
  const DateTime epoch = local_days(1970y / 1 / 1) + 8h;
  EXPECT_TRUE(TimeHelper::TimeStampToDateTime("60") == epoch + 1min);
  EXPECT_TRUE(TimeHelper::TimeStampToDateTime("abc") == epoch);
  EXPECT_THAT(Errors(), ElementsAre("abc"));
  // Fractions are cut towards zero on both sides of the epoch: 1.9 s gives 1, and -1.9 s gives -1,
  // not -2.
  EXPECT_EQ(TimeHelper::DateTimeToUnixTimeStamp(epoch + 1900ms), 1);
  EXPECT_EQ(TimeHelper::DateTimeToTimeStamp(epoch - 1900ms), "-1");

  // 2^32 s no longer fits 32 bits. It is 06:28:16 UTC on that day, so 14:28:16 at UTC+8.
  EXPECT_TRUE(TimeHelper::UnixTimeStampToDateTime(int64_t{1} << 32) ==
              local_days(2106y / 2 / 7) + 14h + 28min + 16s);
  EXPECT_THROW(TimeHelper::UnixTimeStampToDateTime(INT64_MIN), std::out_of_range);
  EXPECT_THROW(TimeHelper::TimeStampToDateTime("253402300800"), std::out_of_range);
}

TEST_F(Helpers, TheClipboardNeedsAnActivity) {
  std::vector<platform::AndroidArguments> calls;
  platform::Android::DefineClass("com.kelvra.ClipboardHelper", [&] {
    const auto helper = std::make_shared<platform::AndroidObject>();
    helper->Define("copyTextToClipboard", [&](const platform::AndroidArguments& arguments) {
      calls.push_back(arguments);
      return platform::AndroidValue();
    });
    return helper;
  });
  // Without a current activity the call is dropped, not kept for later: only "text" reaches the
  // helper.
  ClipboardHelper::Copy("lost");
  const auto activity = std::make_shared<platform::AndroidObject>();
  platform::Android::SetCurrentActivity(activity);
  ClipboardHelper::Copy("text");
  EXPECT_THAT(calls, ElementsAre(platform::AndroidArguments{activity, "text"}));
}

TEST_F(Helpers, MethodsAreCalledByName) {
  const platform::Registration<Sample> registration("Sample");
  const platform::Type* type = platform::Type::Find("Sample");
  Sample sample{5};
  EXPECT_EQ(any_cast<int>(QVMethodInfo(type, "Add").QVInvoke(&sample, {2})), 7);
  EXPECT_EQ(QVMethodInfo(type, "Answer").QVInvoke<int>(), 42);
  EXPECT_EQ(QVMethodInfo(type, "Missing").QVInvoke<int>(), std::nullopt);
  EXPECT_THROW(QVMethodInfo(type, "Answer").QVInvoke<float>(), std::bad_any_cast);
  EXPECT_THROW(QVMethodInfo(type, "Add").QVInvoke({}, {2}), std::invalid_argument);
}

}  // namespace
}  // namespace QVLib
