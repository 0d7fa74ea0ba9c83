/*
 * Builds the launcher and its update canvas from JSON, raises update events by hand and reads back
 * what the player would see. The path is `Launch`, then `Raise`, which calls the screen's handler
 * directly, then frames for whatever the screen puts off, above all the hand-over to the game's
 * entry object. Settings, texts, canvas and content are read from files, so a test that needs
 * others writes them before `Launch`. One test lets the real pipeline run against the login server
 * and the mirror instead.
 */
#include <fmt/core.h>

#include "client/core/json_helper.h"
#include "client/launcher/ui_update_popup.h"
#include "client/resource/asset_bundle_manager.h"
#include "client/resource/object_manager.h"
#include "client/update/update_manager.h"
#include "platform/base/files.h"
#include "platform/device/application.h"
#include "platform/device/device.h"
#include "platform/device/preferences.h"
#include "tests/support/content.h"
#include "tests/support/gestures.h"
#include "tests/support/login_server.h"
#include "tests/support/mirror.h"
#include "tests/support/sandbox.h"

namespace ZR {
namespace {

using enum UpdateStatus;
using platform::Device;
using platform::Ref;
using platform::SceneObject;
using support::WriteFile;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

// Gives the JSON of one object with one component; `children` is inserted as it is, so several are
// joined with commas. The doubled braces are literal ones for `fmt`.
std::string Part(const std::string& name, const std::string& type, const std::string& children = "",
                 bool active = true) {
  return fmt::format(
      R"({{"name": "{}", "active": {}, "components": [{{"type": "{}"}}], "children": [{}]}})", name,
      active, type, children);
}

// Starts inactive, which is how the tests tell a closed dialog from an open one. The text lies at
// bg/contentBg/content and the button directly under bg.
std::string Dialog(const std::string& name, const std::string& button) {
  const std::string message = Part("contentBg", "Image", Part("content", "Text"));
  return Part(name, "Image", Part("bg", "Image", message + "," + Part(button, "Image")), false);
}

/// The launcher with a login server that stays silent, so that the test raises the events.
class UpdateScreen : public support::Sandbox {
 protected:
  UpdateScreen() {
    login.Play({});
    WriteFile(
        App("Contents/GameSettings.txt"),
        fmt::format(
            R"({{"URL_Resource": "{}", "URL_LoginServer": "{}", "URL_LoginServer_Port": {}}})",
            mirror.Url(), login.Host(), login.Port()));
    WriteFile(App("Resources/Local_PreText.txt"), R"([
      {"Key": "Local_Pre_4", "FR": "{0} takes {1} MB"}, {"Key": "Local_Pre_9", "FR": "unzipping"},
      {"Key": "Local_Pre_14", "FR": "outdated"}, {"Key": "Local_Pre_15", "FR": "downloading"}])");
    platform::Preferences::SetInt("GameLanguage", 4);
    support::WriteContent(App("Contents"), {Content("old")});
    WriteCanvas(R"({"name": "mainmenu", "active": false, "components": [{"type": "AnimationTracks",
                    "animations": {"appear": {"duration": 1}, "idle": {"duration": 1}}}]},)" +
                Part("version", "Text") + "," + Part("majiaLogin", "Image") + "," +
                Part("mainIcon", "Image") + "," + Part("loadConfigText", "Text") + "," +
                Part("progressBar", "Image",
                     Part("progressImage", "Image") + "," + Part("progressText", "Text") + "," +
                         Part("loadingText", "Text") + "," + Part("loadingDes", "Text"),
                     false) +
                "," + Dialog("checkUpdatePanel", "updateBtn") + "," +
                Dialog("pVersionUnmatch", "updateBtn") + "," + Dialog("errorPage", "confirmBtn"));
  }

  // The edition becomes the name of a child of the entry prefab, so a test can tell from the scene
  // which content was loaded.
  static support::TestBundle Content(const std::string& edition) {
    return {"main.ab",
            {{"Assets/Contents/UI/LocalTexture/English/6_logo_2.png", "English logo"},
             {"Assets/Contents/Prefab/SceneObject/Entry.prefab",
              R"({"name": "clone", "children": [{"name": ")" + edition + "\"}]}"}}};
  }

  // Replaces the whole canvas file. The constructor writes the full one; an empty list of children
  // leaves just the root with its components.
  void WriteCanvas(const std::string& children) {
    WriteFile(App("Resources/UIUpdateCanvas.prefab"), R"({"name": "clone", "components": [
      {"type": "Canvas"}, {"type": "Raycaster"},
      {"type": "UIUpdatePopup", "AndroidStoreUrl": "https://a.example", "IosStoreUrl": "https://i.example"}],
      "children": [)" + children + "]}");
  }

  void Launch() {
    launcher = Build(Part("Launcher", "Launcher"));
    Step();
  }

  // Overwrites the manager's shared event arguments and fires at once, so the effects that need no
  // frame can be checked on the next line. Mind the order: the total comes before the amount done.
  static void Raise(UpdateStatus status, uint64_t total = 0, uint64_t now = 0, int code = 0) {
    UpdateManager::Instance().EventArgs() = {"message", status, total, now};
    UpdateManager::Instance().InvokeEvent(code);
  }

  // Finds active objects only, so null means hidden as well as absent. `TextOf` and `Progress`
  // dereference the result and need the part to be shown.
  static Ref<SceneObject> Shown(const std::string& path) {
    return SceneObject::FindByPath("UIUpdateCanvas/" + path);
  }

  static std::string TextOf(const std::string& path) {
    return Shown(path)->GetComponent<platform::Text>()->Content();
  }

  /// The percentage, the sizes, the description and the bar.
  static std::string Progress() {
    return fmt::format(
        "{}|{}|{}|{}", TextOf("progressBar/progressText"), TextOf("progressBar/loadingText"),
        TextOf("progressBar/loadingDes"),
        Shown("progressBar/progressImage")->GetComponent<platform::Image>()->FillAmount());
  }

  // Counts instead of finding, so that a second hand-over would show as 2.
  static size_t Entries() {
    const auto roots = SceneObject::Roots();
    return std::count_if(roots.begin(), roots.end(),
                         [](auto& root) { return root->Name() == "Entry"; });
  }

  support::LoginServer login;
  support::Mirror mirror;
  Ref<SceneObject> launcher;
};

TEST_F(UpdateScreen, TheLauncherStartsEverythingAndTakesThePipelineWithIt) {
  Launch();
  EXPECT_TRUE(Shown("mainmenu") && !Shown("version") && !Shown("majiaLogin"));
  EXPECT_EQ(Shown("mainIcon")->GetComponent<platform::Image>()->Sprite()->Data(), "English logo");
  EXPECT_TRUE(Device::Current().keep_screen_awake);
  const auto& key = AssetBundleManager::Instance().OnDecrypthCallback;
  EXPECT_EQ(key(0), std::nullopt);
  EXPECT_THAT(key(7).value(), testing::MatchesRegex("[0-9a-f]{16}"));

  // Waits until the server has received something, so there is a live connection for the
  // launcher's destruction to close. Closing it this way is not a failure and must not open the
  // error page.
  ASSERT_TRUE(StepUntil([&] { return !login.Received().empty(); }));
  launcher->DestroyNow();
  ASSERT_TRUE(StepUntil([&] { return login.OpenConnections() == 0; }));
  EXPECT_FALSE(Shown("errorPage"));

  // An event that comes after the canvas is gone must not touch its dead objects. Nothing is
  // asserted; the test only has to get through.
  SceneObject::Find("UIUpdateCanvas")->Destroy();
  Step();
  Raise(UPDATE_FINISH);
}

TEST_F(UpdateScreen, OnlyALargeDownloadOffTheLocalNetworkAsks) {
  using enum platform::Reachability;
  constexpr uint64_t kMegabyte = 1 << 20;
  Launch();
  // The limit is 10 MB inclusive: 1 KB less passes unasked, although it rounds to the same
  // "10.00MB". 4097 MB does not fit into 32 bits, so a truncated size would look like 1 MB. No
  // network at all asks just like the carrier's.
  const std::tuple<platform::Reachability, uint64_t, const char*, const char*> cases[] = {
      {Lan, 4097 * kMegabyte, nullptr, "4097.00MB"},
      {Carrier, 10 * kMegabyte - 1024, nullptr, "10.00MB"},
      {Carrier, 128, nullptr, "0.13KB"},
      {Carrier, 10 * kMegabyte, "message takes 10.00 MB", "10.00MB"},
      {None, 4097 * kMegabyte, "message takes 4097.00 MB", "4097.00MB"},
  };
  for (const auto& [network, size, prompt, shown_size] : cases) {
    Device::Current().reachability = network;
    Raise(HAVE_UPDATE, size);
    ASSERT_EQ(Shown("checkUpdatePanel") != nullptr, prompt != nullptr) << size;
    if (prompt) {
      EXPECT_EQ(TextOf("checkUpdatePanel/bg/contentBg/content"), prompt);
      // Agreeing closes the dialog and leads to the same fresh progress display as the cases that
      // never asked.
      support::Click(Shown("checkUpdatePanel/bg/updateBtn"));
    }
    EXPECT_FALSE(Shown("checkUpdatePanel") || Shown("loadConfigText"));
    EXPECT_EQ(Progress(), fmt::format("0%|0KB/{}|downloading|0", shown_size));
  }
}

// The package updater announces its size while it is being made, before the update manager holds
// it: a go-ahead given inside the event would find no updater, and the download would never start.
TEST_F(UpdateScreen, TheGoAheadWaitsForTheEndOfTheFrameWhereThePackageUpdaterCanTakeIt) {
  WriteFile(App("Contents/AppSetting.json"), R"({"AppVersion": "2.0.0"})");
  WriteFile(App("Contents/ResSetting.json"), R"({"ResVersion": "1.0.0"})");
  const PackageUpdaterManifest manifest{
      .Files = {{{"1.0.0", "1.1.0", "p.zip", 4, "00000000000000000000000000000000", 1}}}};
  const std::pair<std::string, std::string> served[] = {
      {"1.1.0/AppSetting.json", R"({"AppVersion": "2.0.0"})"},
      {"1.1.0/ResSetting.json", R"({"ResVersion": "1.1.0"})"},
      {"1.1.0/Redirect_ResSetting.json", ""},
      {"1.1.0/PackageUpdaterManifest.json", QVLib::JsonHelper::Serialize(manifest)},
      {"PackageFiles/p.zip", "data"}};
  for (const auto& [path, content] : served) mirror.Serve(path, content);
  login.Play({.reply = support::HandshakeReply({mirror.Url(), "1.1.0"})});
  // On the local network no dialog opens, so the screen gives the go-ahead without a click.
  Device::Current().reachability = platform::Reachability::Lan;
  // The handler is not removed again here, so it shares ownership of the flag instead of pointing
  // into this test's stack.
  const auto announced = std::make_shared<bool>(false);
  UpdateManager::Instance().UpdateEvents +=
      [announced](const UpdatingEventArgs& event) { *announced |= event.Status == HAVE_UPDATE; };
  Launch();
  // The package is requested only after the go-ahead has reached the updater, so the request
  // itself is the proof.
  ASSERT_TRUE(StepUntil([&] {
    const auto asked = mirror.Paths();
    return std::find(asked.begin(), asked.end(), "PackageFiles/p.zip") != asked.end();
  }));
  EXPECT_TRUE(*announced);
}

TEST_F(UpdateScreen, ShowsTheProgressOfDownloadAndUnzip) {
  Launch();
  Raise(CONTINUE_UNZIP);
  Raise(UPDATING, 2 << 20, 128 << 10);
  // 128 KB of 2 MB is 0.0625: the bar takes the exact value, the text is rounded to one decimal
  // and padded to two leading digits.
  EXPECT_EQ(Progress(), "06.3%|128.00KB/2.00MB|downloading|0.0625");
  Raise(START_UNZIP);
  // The start of unzipping changes only the two texts. Description and bar keep their download
  // values until the first unzip progress arrives.
  EXPECT_EQ(Progress(), "0%|unzipping|downloading|0.0625");
  Raise(UNZIPPING, 4, 4);
  EXPECT_EQ(Progress(), "100.0%|4/4|unzipping|1");
  // A total of zero must give 0 and not the result of a division by zero.
  Raise(UNZIPPING, 0, 0);
  EXPECT_EQ(Progress(), "00.0%|0/0|unzipping|0");
}

TEST_F(UpdateScreen, HandsOverOnceToTheNewContentWhenTheAnimationIsOverToo) {
  Launch();
  // Written to the data directory after the launch, while the application still holds "old": the
  // hand-over has to pick up what the update brought.
  support::WriteContent(Data("Contents"), {Content("new")});
  Raise(UPDATE_FINISH);
  // The "appear" animation lasts one second. After 0.75 the finished update still waits for it;
  // the next three steps pass the end.
  Step(3, 0.25);
  EXPECT_EQ(Entries(), 0u);
  Step(3, 0.25);
  EXPECT_TRUE(SceneObject::FindByPath("Entry/new"));
  EXPECT_EQ(Shown("mainmenu")->GetComponent<platform::AnimationTracks>()->Playing(0), "idle");
  // A repeated finish must not create a second entry object.
  Raise(UPDATE_FINISH);
  Step(3, 1);
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(UpdateScreen, AHandOverThatThrowsIsNotRepeated) {
  Launch();
  // Takes away what the hand-over needs, so that it throws. Four long frames with a single error
  // show that it is not tried again on each frame.
  ObjectManager::Instance().Terminate();
  ClearConsole();
  Raise(NO_UPDATE);
  Step(4, 1);
  EXPECT_THAT(Errors(), SizeIs(1));
}

TEST_F(UpdateScreen, AnErrorOffersOnlyToQuit) {
  Launch();
  // The hand-over is pending here because the animation still runs. The error that follows must
  // cancel it, which the three seconds without an entry confirm.
  Raise(NO_UPDATE);
  Raise(ERROR_OCCUR);
  EXPECT_EQ(TextOf("errorPage/bg/contentBg/content"), "message");
  // A code other than 0 is appended to the message.
  Raise(ERROR_OCCUR, 0, 0, -2);
  EXPECT_EQ(TextOf("errorPage/bg/contentBg/content"), "message -2");
  Step(3, 1);
  EXPECT_EQ(Entries(), 0u);
  support::Click(Shown("errorPage/bg/confirmBtn"));
  EXPECT_FALSE(platform::Application::IsRunning());
}

TEST_F(UpdateScreen, AnOutdatedApplicationIsSentToItsStore) {
  support::Lines opened;
  platform::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  Launch();
  Raise(PROGRAM_VERSION_UNMATCH);
  EXPECT_EQ(TextOf("pVersionUnmatch/bg/contentBg/content"), "outdated");
  // Only Android gets its own store; the desktop falls to the other address. The dialog stays open
  // after each click, so the second one finds its button.
  for (const auto system :
       {platform::OperatingSystem::Android, platform::OperatingSystem::Desktop}) {
    Device::Current().system = system;
    support::Click(Shown("pVersionUnmatch/bg/updateBtn"));
  }
  EXPECT_THAT(opened, ElementsAre("https://a.example", "https://i.example"));
  EXPECT_TRUE(Shown("pVersionUnmatch"));

  // The old code must not start, whatever the pipeline says afterwards.
  Raise(NO_UPDATE);
  Step(3, 1);
  EXPECT_EQ(Entries(), 0u);
}

TEST_F(UpdateScreen, ACanvasWithoutItsPartsStillHandsOver) {
  WriteCanvas("");
  Launch();
  ClearConsole();
  // Goes through the events that update texts, bars and dialogs, each of which has to cope with a
  // missing part.
  for (const auto status :
       {HAVE_UPDATE, UPDATING, CONTINUE_UNZIP, START_UNZIP, UNZIPPING, NO_UPDATE}) {
    Raise(status);
  }
  // One frame is enough: without a main menu there is no animation to wait for.
  Step();
  EXPECT_EQ(Entries(), 1u);
  EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace ZR
