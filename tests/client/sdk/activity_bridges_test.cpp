/*
 * Checks the two bridges from the game to the Android activity: the channel SDK through QSDK and
 * SDKImp, and the Orb SDK through static functions. A recorder stands in as the activity; it is
 * told which methods exist and what they answer, and it notes each call as text with its
 * arguments. Tests run an operation and compare that text, the returned value and the console, for
 * normal answers, absent ones, errors and other systems.
 */
#include "client/core/qv_logger.h"
#include "client/sdk/orb_sdk_brige.h"
#include "client/sdk/qsdk.h"
#include "client/sdk/sdk_imp.h"
#include "platform/device/device.h"
#include "tests/client/sdk/android_recorder.h"

namespace sdk {
namespace {

using platform::Android;
using platform::AndroidError;
using platform::AndroidValue;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::ThrowsMessage;

class ActivityBridges : public support::Sandbox {
 protected:
  ActivityBridges() {
    // Has to happen before a test uses the channel bridge, which holds on to the activity it meets
    // first.
    Android::SetCurrentActivity(activity.object);
    QVLib::QVLogger::Instance().Init();
    ClearConsole();
  }

  // Lets the activity take `call`, and checks that `operation` makes that call and no other.
  void ExpectCall(const std::function<void()>& operation, const std::string& call,
                  const AndroidValue& answer = {}) {
    // The method's name is the text before the bracket, so "callFunc(112)" defines "callFunc". It
    // must be defined before the operation runs, as a call to an unknown method throws.
    activity.Define(call.substr(0, call.find('(')), answer);
    operation();
    EXPECT_THAT(activity.TakeCalls(), ElementsAre(call));
  }

  support::AndroidRecorder activity;
  QSDK& q = QSDK::getInstance();
};

TEST_F(ActivityBridges, ChannelCommandsReachTheirMethods) {
  // The activity is not given the listener itself but the name of its scene object, here "Ear".
  const auto listener = platform::SceneObject::Create("Ear")->AddComponent<SDKListener>();
  // The fields carry distinct texts because the customer service call sends them in another order:
  // id, name, server, vip.
  const GameRoleInfo role{
      .serverName = "server", .gameRoleName = "name", .gameRoleID = "id", .vipLevel = "vip"};
  const ShareInfo share{.title = "a",
                        .content = "b",
                        .imgPath = "c",
                        .imgUrl = "d",
                        .url = "e",
                        .type = "f",
                        .shareTo = "g",
                        .extenal = "h"};
  // Pairs of an operation and the exact call it must cause. Two operations may share one call, as
  // init and reInit do; the general functions all go through callFunc with the function's number.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { q.setListener(listener); }, "setReceiverName('Ear')"},
      {[&] { q.init(); }, "requestInit()"},
      {[&] { q.reInit(); }, "requestInit()"},
      {[&] { q.login(); }, "requestLogin()"},
      {[&] { q.logout(); }, "requestLogout()"},
      {[&] { q.exit(); }, "requestExit()"},
      {[&] { q.exitGame(); }, "exitGame()"},
      {[&] { q.SubmitTAUserInfo(7, "id", "{}"); }, "SubmitTAUserInfo(7, 'id', '{}')"},
      {[&] { q.enterYunKeFuCenter(role); },
       "requestCallCustomPlugin('id', 'name', 'server', 'vip')"},
      {[&] { q.callSDKShare(share); },
       "requestCallSDKShare('a', 'b', 'c', 'd', 'e', 'f', 'g', 'h')"},
      {[&] { q.callFunction(FuncType::PLX_SDK_FUNC_TYPE_GET_DEVICE_ID); }, "callFunc(112)"},
  };
  for (const auto& [operation, call] : cases) ExpectCall(operation, call);
}

TEST_F(ActivityBridges, QuestionsAnswerWhatTheActivitySays) {
  // In each row the activity is set to give `answer`, and the bridge must return the same value
  // with the same type. Numbers and texts differ from row to row, so a bridge that asked the wrong
  // question would be noticed.
  const struct {
    std::function<AndroidValue()> ask;
    std::string call;
    AndroidValue answer;
  } cases[] = {
      {[&] { return q.isChannelHasExitDialog(); }, "isChannelHasExitDialog()", true},
      {[&] { return q.userId(); }, "getUserId()", "user"},
      {[&] { return q.getDeviceId(); }, "getDeviceID()", "device"},
      {[&] { return q.showToolBar(ToolbarPlace::SDK_TOOLBAR_MID_LEFT); }, "callFunc(103)", 1},
      {[&] { return q.hideToolBar(); }, "callFunc(104)", 2},
      {[&] { return q.enterUserCenter(); }, "callFunc(102)", 3},
      {[&] { return SDKImp::getInstance().enterBBS(); }, "callFunc(101)", 4},
      {[&] { return q.isFunctionSupported(FuncType::SDK_FUNC_TYPE_PAUSED_GAME); },
       "isFuncSupport(107)", true},
      {[&] { return q.channelName(); }, "getChannelName()", "channel"},
      {[&] { return q.channelVersion(); }, "getChannelVersion()", "1.2"},
      {[&] { return q.channelType(); }, "getChannelType()", 5},
      {[&] { return q.parentChannelType(); }, "getParentChannelType()", 6},
      {[&] { return q.SDKVersion(); }, "getSDKVersion()", "3.4"},
      {[&] { return q.getConfigValue("key").value(); }, "getConfigValue('key')", "value"},
      {ORBSDKBrige::IsSupportExit, "IsSupportExit()", true},
      {ORBSDKBrige::GetChannel, "GetChannelID()", "88"},
  };
  for (const auto& row : cases) {
    ExpectCall([&] { EXPECT_EQ(row.ask(), row.answer) << row.call; }, row.call, row.answer);
  }
  // Unlike the Orb commands, the questions write nothing to the console.
  EXPECT_THAT(Infos(), IsEmpty());
}

TEST_F(ActivityBridges, ARoleReportIsNineteenTexts) {
  // The values are numbered by their place in the call, not in the struct: the first field is sent
  // second and the second one first.
  const GameRoleInfo role{"2",  "1",  "3",  "4",  "5",  "6",  "7",  "8", "9",
                          "10", "11", "12", "13", "14", "15", "16", "17"};
  // These 17 texts are followed by the flag for a new role, spelled "True" or "False", and by the
  // report's type, which makes 19. Creating a role sends type 2 and entering the game type 3; the
  // other two take the type from the caller.
  const std::string report =
      "requestUpdateRole('1', '2', '3', '4', '5', '6', '7', '8', '9', '10', '11', '12', '13', "
      "'14', '15', '16', '17', ";
  ExpectCall([&] { q.createRole(role); }, report + "'True', '2')");
  ExpectCall([&] { q.enterGame(role); }, report + "'False', '3')");
  ExpectCall([&] { q.updateRole(role, 4); }, report + "'False', '4')");
  ExpectCall([&] { q.updateRoleInfoWith(role, true, 9); }, report + "'True', '9')");

  // Without a role there is nothing to report, and the activity is not called.
  q.createRole(std::nullopt);
  EXPECT_THAT(activity.TakeCalls(), IsEmpty());
}

TEST_F(ActivityBridges, ChannelTextsMayBeAbsent) {
  // The default answer stands for a null from Android. The user id turns it into an empty text,
  // while a config value stays recognisable as absent.
  ExpectCall([&] { EXPECT_EQ(q.userId(), ""); }, "getUserId()");
  ExpectCall([&] { EXPECT_EQ(q.getConfigValue("k"), std::nullopt); }, "getConfigValue('k')");
  // An empty key is answered at once, without asking the activity.
  EXPECT_EQ(q.getConfigValue(""), std::nullopt);
  EXPECT_THAT(activity.TakeCalls(), IsEmpty());

  ExpectCall([] { EXPECT_EQ(ORBSDKBrige::GetChannel(), ""); }, "GetChannelID()");

  // An answer of the wrong type is not converted: a number where a text is expected throws.
  activity.Define("getUserId", 7);
  EXPECT_THROW(q.userId(), AndroidError);
  activity.Define("GetChannelID", 7);
  EXPECT_THROW(ORBSDKBrige::GetChannel(), AndroidError);
}

TEST_F(ActivityBridges, OrbCommandsLogThenReachTheirMethods) {
  // Each row has the operation, its log line and its call. The log text mostly equals the method's
  // name, but Login announces itself as "Start to Login".
  const std::tuple<std::function<void()>, std::string, std::string> cases[] = {
      {ORBSDKBrige::Login, "Start to Login", "Login()"},
      {ORBSDKBrige::Logout, "Logout", "Logout()"},
      {ORBSDKBrige::UserCenter, "UserCenter", "UserCenter()"},
      {ORBSDKBrige::SwitchAccount, "SwitchAccount", "SwitchAccount()"},
      {ORBSDKBrige::ExitApp, "ExitApp", "ExitApp()"},
      {ORBSDKBrige::RealName, "RealName", "RealName()"},
      {[] { ORBSDKBrige::EnterGame(""); }, "EnterGame", "EnterGame('')"},
      {[] { ORBSDKBrige::CreateRole("a"); }, "CreateRole", "CreateRole('a')"},
      {[] { ORBSDKBrige::UpgradeRole("b"); }, "UpgradeRole", "UpgradeRole('b')"},
      {[] { ORBSDKBrige::ExitRole("c"); }, "ExitRole", "ExitRole('c')"},
  };
  for (const auto& [operation, line, call] : cases) {
    // Drops the previous row's line, so that exactly one line is expected per command.
    ClearConsole();
    ExpectCall(operation, call);
    EXPECT_THAT(Infos(), ElementsAre("[DEFAULT]:" + line));
  }
}

TEST_F(ActivityBridges, AndroidErrorsReachTheCaller) {
  activity.DefineFailing("Login", "not today");
  EXPECT_THAT(ORBSDKBrige::Login, ThrowsMessage<AndroidError>("not today"));
  // GetChannelID was never defined here, and that error is passed on too instead of becoming a
  // default.
  EXPECT_THROW(ORBSDKBrige::GetChannel(), AndroidError);

  // Having no activity at all is an error for both bridges on Android, not a silent skip.
  Android::SetCurrentActivity(nullptr);
  EXPECT_THROW(ORBSDKBrige::Logout(), AndroidError);
  EXPECT_THROW(q.login(), AndroidError);
}

TEST_F(ActivityBridges, TheChannelKeepsItsFirstActivityAndOrbTakesTheCurrentOne) {
  ExpectCall([&] { q.init(); }, "requestInit()");
  ExpectCall(ORBSDKBrige::Login, "Login()");
  support::AndroidRecorder next;
  // The new activity knows Login alone, so a channel call that reached it would throw.
  next.Define("Login");
  Android::SetCurrentActivity(next.object);

  // The channel bridge stays with the activity of its first call, while the Orb bridge looks up
  // the current one for each call.
  q.init();
  ORBSDKBrige::Login();
  EXPECT_THAT(activity.TakeCalls(), ElementsAre("requestInit()"));
  EXPECT_THAT(next.TakeCalls(), ElementsAre("Login()"));
}

// The activity has no methods here, so any call would throw.
TEST_F(ActivityBridges, OffAndroidNothingIsCalled) {
  // The bridges check the system before they touch the activity, and questions then return fixed
  // defaults. The Orb channel is "0" here, unlike the empty text for a null answer on Android.
  platform::Device::Current().system = platform::OperatingSystem::Ios;
  q.login();
  EXPECT_FALSE(q.isChannelHasExitDialog());
  EXPECT_EQ(q.channelType(), 0);
  EXPECT_EQ(q.userId(), "");

  ORBSDKBrige::Login();
  EXPECT_FALSE(ORBSDKBrige::IsSupportExit());
  EXPECT_EQ(ORBSDKBrige::GetChannel(), "0");
  // The Orb command still writes its log line, since logging does not depend on the system.
  EXPECT_THAT(Infos(), ElementsAre("[DEFAULT]:Start to Login"));
}

}  // namespace
}  // namespace sdk
