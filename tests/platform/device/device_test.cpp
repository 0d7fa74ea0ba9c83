/*
 * Checks stored preferences, typed calls to Android objects and messages posted from another
 * thread. Preferences live in a JSON file in the sandbox, calls reach handlers defined by name,
 * and posted messages wait for the next frame.
 */
#include <thread>

#include "platform/base/files.h"
#include "platform/device/android.h"
#include "platform/device/preferences.h"
#include "tests/platform/world/probe.h"

namespace platform {
namespace {

using Devices = support::Sandbox;
using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(Devices, PreferencesPersist) {
  support::WriteFile(Data("Preferences.json"), R"({"number": 4, "text": "a"})");
  EXPECT_EQ(Preferences::GetInt("number"), 4);
  // A value of another type counts as absent, so the fallback is returned.
  EXPECT_EQ(Preferences::GetInt("text", -1), -1);
  Preferences::SetString("more", "b");
  // The setter has already written the file; nothing asks for a save.
  EXPECT_EQ(Json::Parse(ReadFile(Data("Preferences.json"))).Text(),
            R"({"more":"b","number":4,"text":"a"})");
}

TEST_F(Devices, DamagedPreferencesAreOneLineAndAnEmptyStore) {
  support::WriteFile(Data("Preferences.json"), R"({"number": 4, )");
  EXPECT_FALSE(Preferences::Has("number"));
  Preferences::SetInt("number", 5);
  EXPECT_EQ(Preferences::GetInt("number"), 5);
  // Several calls met the damaged file, but it is reported once.
  EXPECT_THAT(Errors(), ElementsAre(HasSubstr("Preferences.json")));
}

TEST_F(Devices, AndroidCallsAreTyped) {
  AndroidObject object;
  object.Define("twice",
                [](const AndroidArguments& args) { return 2 * std::get<int>(args.at(0)); });
  EXPECT_EQ(object.Call<int>("twice", {21}), 42);
  EXPECT_THROW(object.Call<bool>("twice", {21}), AndroidError);
  // The handler's std::get throws on a text, and the caller must see that as an AndroidError.
  EXPECT_THROW(object.Call("twice", {"text"}), AndroidError);
  EXPECT_THROW(object.Call("missing"), AndroidError);
  EXPECT_THROW(Android::NewObject("missing"), AndroidError);
}

TEST_F(Devices, AndroidMessagesArriveInOrderBeforeTheFramesCallbacks) {
  SceneObject::Create("o")->AddComponent<Probe>();
  // Drops what the probe noted while it was added.
  Probe::trace.clear();
  std::thread([] {
    Android::PostMessage("o", "Hear", "one");
    Android::PostMessage("nobody", "Hear", "secret");
    Android::PostMessage("o", "Hear", "two");
  }).join();
  Step();
  EXPECT_THAT(Probe::trace, ElementsAre("o.one", "o.two", "o.start", "o.frame"));
  // The report leaves out the message's content, "secret".
  EXPECT_THAT(Errors(), ElementsAre("No object nobody for the message Hear"));
}

}  // namespace
}  // namespace platform
