/*
 * Runs the update manager against a scripted login server and two mirrors and compares the
 * statuses it raises, in order, with those expected. A test first changes the login script, what
 * the mirrors serve or what is stored locally; Run() then carries one update to its end. The
 * events belong to the latest run, but stored files stay, so a later run in the same test starts
 * from what an earlier one saved.
 */
#include "client/update/update_manager.h"

#include "client/core/data_log_main.h"
#include "client/settings/game_settings.h"
#include "client/update/handshake_messages.h"
#include "platform/base/files.h"
#include "platform/device/device.h"
#include "tests/client/update/pipeline.h"
#include "tests/support/update_manager_test_peer.h"

namespace ZR {

namespace {

using enum UpdateStatus;
using support::HandshakeReply;
using support::WriteFile;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

TEST(VersionNumbers, CompareAsFarAsTheShorterGoes) {
  // Parts are compared as numbers, so 1.10 is above 1.9 and 1.02 equals 1.2. The comparison stops
  // with the shorter version: 1.2 equals 1.2.5.
  const std::tuple<const char*, const char*, int> cases[] = {
      {"1.10", "1.9", 1}, {"1.2", "1.2.5", 0}, {"2.0.0", "2.0.1", -1}, {"1.02", "1.2", 0}};
  for (const auto& [lhs, rhs, order] : cases) {
    EXPECT_EQ(UpdateManager::CompareVersionNumber(lhs, rhs), order) << lhs << " " << rhs;
  }
  EXPECT_THROW(UpdateManager::CompareVersionNumber("1..0", "1.0"), std::invalid_argument);
}

TEST_F(Pipeline, ACurrentInstallationAsksForThreeFilesAndWritesNone) {
  ServeConfig("ResSetting.json", R"({"ResVersion": "1.0.0.5"})");
  // A stored app version must not be used: the manager still reports 2.0.0 below.
  WriteFile(Stored("AppSetting.json"), R"({"AppVersion": "0.1"})");
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, NO_UPDATE));

  EXPECT_EQ(events[0].Msg, "1.0.0");
  EXPECT_EQ(manager.AppVersion(), "2.0.0");
  EXPECT_THAT(login.Received(), ElementsAre(support::Frame(11000)));
  EXPECT_THAT(primary.Paths(), ElementsAre("1.1.0/AppSetting.json", "1.1.0/ResSetting.json",
                                           "1.1.0/Redirect_ResSetting.json"));
  EXPECT_THAT(StoredFiles(), SizeIs(1));
  EXPECT_THAT(LinesWith("[ERROR]"), IsEmpty());
  EXPECT_TRUE(StepUntil([&] { return login.OpenConnections() == 0; }));
}

TEST_F(Pipeline, TheReplyDecidesTheMirrors) {
  const std::string root = primary.Url(), configured = backup.Url();
  struct Case {
    platform::OperatingSystem system;
    support::Lines texts, mirrors;
  };
  using enum platform::OperatingSystem;
  // The first text is the root, the second the version, and further ones are ignored. The order is
  // root/version, configured/version, then the bare configured address. With a root but no version
  // the last two coincide, so that address is listed twice. On iOS only the root from the reply
  // gains the suffix.
  const Case cases[] = {
      {Android, {}, {configured}},
      {Android, {root}, {root, configured, configured}},
      {Android, {"", "7"}, {configured + "/7", configured}},
      {Ios, {root + "/a", "7", "more"}, {root + "/a_iOS/7", configured + "/7", configured}},
  };
  for (const Case& test : cases) {
    platform::Device::Current().system = test.system;
    // Another message first, the reply twice, and the link closed at once.
    const auto reply = HandshakeReply(test.texts, 0, "ignored");
    login.Play({.reply = support::Frame(5, "other") + reply + reply, .close = true});
    Run();
    // A code of -2 would mean that the early close was taken for a lost link although the reply
    // had arrived.
    EXPECT_EQ(Last(ERROR_OCCUR).ErrorCode, 0) << "these mirrors have no settings";

    QVLib::ServerAddressGroup group(manager.ServerAddresses());
    support::Lines mirrors;
    do {
      mirrors.push_back(group.GetServerUrl(QVLib::EServerAddressUrlType::Configs));
    } while (group.ChangeToNextAddress());
    EXPECT_EQ(mirrors, test.mirrors);
  }
}

TEST_F(Pipeline, AReplyInAnotherEncodingIsTakenAsItsBytes) {
  // GBK, which is no UTF-8: "忽略", "参数", "更" and "版".
  const auto reply = [](const std::string& root, const std::string& version) {
    // These two texts play no part in the update, so their bytes must not cost the whole reply.
    ServerResource::ResReqResourseMsg message;
    message.mutable_reqstatus()->set_errorinfo("\xBA\xF6\xC2\xD4");
    message.mutable_reqstatus()->set_param1("\xB2\xCE\xCA\xFD");
    message.add_resresoursemsg(root);
    message.add_resresoursemsg(version);
    return support::Frame(111000, message.SerializeAsString());
  };
  login.Play({.reply = reply(primary.Url(), "1.1.0")});
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, NO_UPDATE));
  EXPECT_THAT(primary.Paths(), testing::Contains("1.1.0/ResSetting.json"));

  // Now the root and the version themselves are no UTF-8, and must reach the mirror address byte
  // for byte.
  const std::string root = primary.Url() + "/\xB8\xFC", version = "\xB0\xE6";
  login.Play({.reply = reply(root, version)});
  EXPECT_THAT(Run(), ElementsAre(ERROR_OCCUR)) << "that mirror has no settings";
  EXPECT_EQ(manager.ServerPrimaryUrl(), root);
  EXPECT_EQ(manager.ServerResVersion(), version);
  EXPECT_EQ(QVLib::ServerAddressGroup(manager.ServerAddresses())
                .GetServerUrl(QVLib::EServerAddressUrlType::Configs),
            root + "/" + version);
}

TEST_F(Pipeline, AFailedHandshakeIsOneErrorWithItsCode) {
  // A link that ends before a whole frame, or bytes that form none, give -2; a whole reply that is
  // refused or unreadable gives 0. Nine bytes are the eight-byte header and one byte of the body,
  // so that frame stays incomplete.
  const std::tuple<const char*, support::LoginServer::Script, int> cases[] = {
      {"closes", {.close = true}, -2},
      {"closes unasked", {.close = true, .unasked = true}, -2},
      {"half a reply", {.reply = HandshakeReply({"a"}).substr(0, 9), .close = true}, -2},
      {"no frame", {.reply = "HTTP/1.1 400 Bad Request\r\n"}, -2},
      {"refuses", {.reply = HandshakeReply({primary.Url()}, 3, "closed")}, 0},
      {"no status", {.reply = support::Frame(111000)}, 0},
      {"no message", {.reply = support::Frame(111000, "\xff\xff")}, 0},
  };
  for (const auto& [what, script, code] : cases) {
    login.Play(script);
    EXPECT_THAT(Run(), ElementsAre(ERROR_OCCUR)) << what;
    EXPECT_EQ(Last(ERROR_OCCUR).ErrorCode, code) << what;
    EXPECT_EQ(Last(ERROR_OCCUR).Msg, "Local_Pre_11");
  }
  GameSettings::GetInstance().URL_LoginServer = "";
  EXPECT_THAT(Run(), ElementsAre(ERROR_OCCUR));
  EXPECT_EQ(Last(ERROR_OCCUR).ErrorCode, -2);
  EXPECT_THAT(primary.Paths(), IsEmpty());
}

TEST_F(Pipeline, ASilentLoginServerIsGivenTenSeconds) {
  login.Play({});
  Start();
  // The request has to arrive first, so that the steps below are spent waiting for the reply.
  ASSERT_TRUE(PumpUntil([&] { return !login.Received().empty(); }));
  // 9.9 seconds are within the limit, and the direct OnUpdate must raise nothing there; 0.2 more
  // make 10.1 and pass it.
  Step(1, 9.9);
  manager.OnUpdate();
  EXPECT_THAT(Seen(), IsEmpty());
  Step(1, 0.2);
  EXPECT_THAT(RunOn(), ElementsAre(ERROR_OCCUR));
  EXPECT_EQ(Last(ERROR_OCCUR).ErrorCode, -2);
}

TEST_F(Pipeline, TheSettingsDecideHowItEnds) {
  struct Case {
    const char *file, *text;
    UpdateStatus end;
  };
  // The installation has app version 2.0.0 and resource version 1.0.0, so a served 0.9 is no
  // update. An empty AppSetting.json counts as a version that does not match, while an unreadable
  // one is an error. Of the two redirects for 1.0.0 the first must win: it leads back to 1.0.0, so
  // nothing is stored.
  const Case cases[] = {
      {"AppSetting.json", R"({"AppVersion": "2.0.1"})", PROGRAM_VERSION_UNMATCH},
      {"AppSetting.json", "", PROGRAM_VERSION_UNMATCH},
      {"AppSetting.json", "<html>", ERROR_OCCUR},
      {"AppSetting.json", R"({"AppVersion": "2.x"})", ERROR_OCCUR},
      {"ResSetting.json", "", ERROR_OCCUR},
      {"ResSetting.json", "{}", ERROR_OCCUR},
      {"ResSetting.json", "[1]", ERROR_OCCUR},
      {"ResSetting.json", R"({"ResVersion": "1.1.beta"})", ERROR_OCCUR},
      {"ResSetting.json", R"({"ResVersion": "0.9"})", NO_UPDATE},
      {"Redirect_ResSetting.json", R"({"Files": [{"FromVersion": "1.0.0", "ToVersion": "1.0.0"},
                                                 {"FromVersion": "1.0.0", "ToVersion": "3"}]})",
       NO_UPDATE},
      {"Redirect_ResSetting.json", R"({"Files": [{"FromVersion": "1.0.0"}]})", ERROR_OCCUR},
      {"PackageUpdaterManifest.json", R"({"Files": [)", ERROR_OCCUR},
      {"PackageUpdaterManifest.json", "{}", ERROR_OCCUR},
      {"UpdaterManifest.json", R"({"Files": 3})", ERROR_OCCUR},
      {"UpdaterManifest.json", R"({"Version": "1.1.0"})", ERROR_OCCUR},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.file) + " " + test.text);
    // The count of 1 spends the bad answer on this run, so the next case starts from good files.
    primary.Misbehave(std::string("1.1.0/") + test.file, {.body = test.text}, 1);
    Statuses seen = Run();
    // Only runs that pass the app version check raise this, so it is removed to leave the end
    // alone.
    std::erase(seen, GET_CUR_VERSION);
    EXPECT_THAT(seen, ElementsAre(test.end));
    if (test.end == ERROR_OCCUR) {
      EXPECT_THAT(LinesWith("[ERROR]"), ElementsAre(HasSubstr(test.file)));
    }
    EXPECT_THAT(StoredFiles(), IsEmpty());
  }
}

TEST_F(Pipeline, OnlyTheRedirectFileMayBeMissing) {
  for (const std::string name :
       {"AppSetting.json", "ResSetting.json", "PackageUpdaterManifest.json", "UpdaterManifest.json",
        "Redirect_ResSetting.json"}) {
    for (support::Mirror* mirror : {&primary, &backup}) {
      // Clears the fault set for the previous name. The new one has no count, so it holds for
      // every request and retries cannot get past it.
      mirror->Behave();
      mirror->Misbehave("1.1.0/" + name, {.status = 503});
    }
    EXPECT_EQ(Run().back(), name.starts_with("Redirect") ? NO_UPDATE : ERROR_OCCUR) << name;
    EXPECT_THAT(Asked(backup, name), SizeIs(5)) << "the bare root is the last to be tried";
  }
}

TEST_F(Pipeline, AnEmptyAppVersionAndABrokenRedirectAreNoObstacle) {
  ServeConfig("AppSetting.json", R"({"AppVersion": ""})");
  // Text that does not parse is logged and passed over, whereas a redirect that parses but lacks
  // its ToVersion ends the run with an error.
  ServeConfig("Redirect_ResSetting.json", "{");
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, NO_UPDATE));
  EXPECT_THAT(LinesWith("资源重定向解析错误"), SizeIs(1));

  // The empty manifest lists no files, so the version is saved, and the next start begins there.
  EXPECT_EQ(platform::ReadFile(Stored("ResSetting.json")), "{\n  \"ResVersion\": \"1.1.0\"\n}");
  Run();
  EXPECT_EQ(events[0].Msg, "1.1.0");
}

TEST_F(Pipeline, AnEmptyServerVersionFailsOnceTheLocalOneIsShown) {
  ServeConfig("ResSetting.json", "");
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, ERROR_OCCUR));
  EXPECT_EQ(events[0].Msg, "1.0.0");
  EXPECT_THAT(LinesWith("[ERROR]"), ElementsAre(HasSubstr("ResSetting.json: it is empty")));
  EXPECT_THAT(Asked(primary, "1.1.0/Redirect"), IsEmpty());

  // A handler that starts again is left to run.
  on_event = [&, restarted = false](const UpdatingEventArgs& event) mutable {
    if (event.Status == GET_CUR_VERSION && !std::exchange(restarted, true)) manager.Initialize();
  };
  // The first run is cut off after its GET_CUR_VERSION and must raise no error of its own; the one
  // seen belongs to the second run.
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, GET_CUR_VERSION, ERROR_OCCUR));
}

TEST_F(Pipeline, UnreadableLocalSettingsAreAnError) {
  WriteFile(Stored("ResSetting.json"), "{");
  EXPECT_THAT(Run(), ElementsAre(ERROR_OCCUR));
  ForgetStoredFiles();
  // The packaged manifest is needed only after the version is shown, the packaged AppSetting.json
  // before it, which is why the last run has no GET_CUR_VERSION.
  platform::RemoveFile(App("Contents/UpdaterManifest.json"));
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, ERROR_OCCUR));
  platform::RemoveFile(App("Contents/AppSetting.json"));
  EXPECT_THAT(Run(), ElementsAre(ERROR_OCCUR));
}

// The pipeline has ended by the time its last event is raised, so whatever the handler calls acts
// on an ended pipeline, and nothing of that run follows the handler.
TEST_F(Pipeline, AHandlerOfTheLastEventMayStepAndStartAgain) {
  struct Case {
    const char* what;
    support::LoginServer::Script script;
    const char *file, *text;
    Statuses run;
  };
  const Case cases[] = {
      {"lost link", {.close = true}, nullptr, nullptr, {ERROR_OCCUR}},
      {"refused", {.reply = HandshakeReply({}, 3)}, nullptr, nullptr, {ERROR_OCCUR}},
      {"bad file", {}, "AppSetting.json", "<html>", {ERROR_OCCUR}},
      {"outdated", {}, "AppSetting.json", R"({"AppVersion": "2.0.1"})", {PROGRAM_VERSION_UNMATCH}},
      {"current", {}, "ResSetting.json", R"({"ResVersion": "0.9"})", {GET_CUR_VERSION, NO_UPDATE}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // A case with a file needs a good handshake to get that far, so its own script is left unused.
    login.Play(test.file
                   ? support::LoginServer::Script{.reply = HandshakeReply({primary.Url(), "1.1.0"})}
                   : test.script);
    // Twice, as both runs have to meet the bad file.
    if (test.file) primary.Misbehave(std::string("1.1.0/") + test.file, {.body = test.text}, 2);
    const int connections = login.Connections();
    int ends = 0;
    on_event = [&](const UpdatingEventArgs& event) {
      // Only the last status of a run is counted. The first time, ends becomes 1 and the handler
      // starts the second run; at 2 it returns, or the runs would never stop.
      if (event.Status != test.run.back() || ++ends > 1) return;
      manager.OnUpdate();
      manager.Initialize();
    };
    Start();
    ASSERT_TRUE(PumpUntil([&] { return ends == 2; }));
    // Some further rounds give a stray event time to show up before the comparison.
    ASSERT_TRUE(PumpUntil([frames = 0]() mutable { return ++frames > 10; }));
    Statuses twice = test.run;
    twice.insert(twice.end(), test.run.begin(), test.run.end());
    EXPECT_EQ(Seen(), twice);
    EXPECT_EQ(login.Connections() - connections, 2) << "the second run is a run of its own";
  }
}

TEST_F(Pipeline, AHandlerThatThrowsDoesNotStallIt) {
  on_event = [](const UpdatingEventArgs&) { throw std::runtime_error("boom"); };
  Statuses heard_after;
  // Added after the handler that throws, this one must still hear every event.
  manager.UpdateEvents +=
      [&](const UpdatingEventArgs& event) { heard_after.push_back(event.Status); };
  EXPECT_THAT(Run(), ElementsAre(GET_CUR_VERSION, NO_UPDATE));
  EXPECT_EQ(heard_after, Seen());
  EXPECT_EQ(InstalledVersion(), "1.1.0");
}

TEST_F(Pipeline, TheReviewCheckChoosesTheLoginServer) {
  for (const auto& [value, host] : {std::pair{R"("TRUE")", "localhost"}, {"1", "127.0.0.1"}}) {
    // Both hosts lead to this machine, so the runs end alike and only the logged address shows
    // which one was chosen.
    backup.Serve("Redirect_2.0.0.json", std::string(R"({"UnderReview": )") + value + "}");
    Start();
    UpdateManagerTestPeer::EnterPhase(UpdateManager::EPhaseType::CheckPreviewServer);
    EXPECT_THAT(RunOn(), ElementsAre(GET_CUR_VERSION, NO_UPDATE));
    EXPECT_THAT(LinesWith("ConnectToResourceServer URL"), ElementsAre(HasSubstr(host)));
  }
}

TEST_F(Pipeline, TheManifestPhaseTakesTheLocalManifestAndGoesOn) {
  // The empty manifest leaves the stored one in use, and the empty AppSetting.json then ends the
  // run, which shows that the next phase was reached.
  backup.Serve("UpdaterManifest.json", "");
  backup.Serve("AppSetting.json", "");
  WriteFile(Stored("UpdaterManifest.json"), R"({"ResManifestType": 1, "Version": "1.0.0"})");
  Start();
  UpdateManagerTestPeer::EnterPhase(UpdateManager::EPhaseType::UpdaterManifest);
  EXPECT_THAT(RunOn(), ElementsAre(PROGRAM_VERSION_UNMATCH));
  EXPECT_EQ(manager.LocalUpdaterManifest().value().Version, "1.0.0");
  EXPECT_TRUE(DataLogMain::IsMiniPackage);
}

}  // namespace
}  // namespace ZR
