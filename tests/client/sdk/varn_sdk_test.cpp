#include "client/sdk/string_util.h"
#include "client/sdk/varn_sdk_bridge.h"
#include "platform/device/application.h"
#include "platform/device/device.h"
#include "platform/device/publisher_sdk.h"
#include "tests/client/sdk/android_recorder.h"
#include "tests/client/sdk/listening_game.h"

namespace ZR {
namespace {

using platform::Android;
using platform::Application;
using platform::Json;
using platform::PublisherSdk;
using support::Lines;
using testing::_;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;
using testing::ThrowsMessage;

const std::string kTicket = StringUtil::ToBase64String(R"({"rvsdk_user_id":"u42","sign":"???"})");
const std::string kYes = R"({"code":1})";
const std::string kNo = R"({"code":0})";

std::string Banner(const std::string& title) {
  return "---------------VarnSDK " + title + " ---------------------";
}

std::string LoginResult(const std::string& ticket) {
  return R"({"code":1,"data":{"rvsdk_ticket":")" + ticket +
         R"(","userinfo":{"login_sdk_name":"Ann"}}})";
}

std::string Message(const std::string& module, const std::string& function,
                    const std::string& result) {
  return Json(Json::Object{{"modulename", module}, {"methodname", function}, {"result", result}})
      .Text();
}

class VarnSdk : public support::ListeningGame {
 protected:
  VarnSdk() {
    android.Define("init");
    android.Define("call");
    Android::DefineClass(PublisherSdk::kAndroidClass, [this] { return android.object; });
  }

  // The console then holds the lines of this message alone.
  void Deliver(const std::string& message) {
    ClearConsole();
    Android::PostMessage("Entry", "CallBack", message);
    Step();
  }

  void Answer(const std::string& module, const std::string& function, const std::string& result) {
    Deliver(Message(module, function, result));
  }

  // Not even a piece of it.
  void ExpectNoTicket() {
    for (size_t at = 0; at + 6 <= kTicket.size(); ++at) {
      ASSERT_THAT(LinesWith(kTicket.substr(at, 6)), IsEmpty());
    }
  }

  support::AndroidRecorder android;
};

TEST_F(VarnSdk, OperationsLogThenReachTheirFunctions) {
  VarnSDKBridge::Initialize();
  EXPECT_THAT(android.TakeCalls(), ElementsAre("init('Entry')"));

  const auto call = [](const std::string& function, const std::string& parameters = "") {
    return "call('platform', '" + function + "', '" + parameters + "')";
  };
  const auto ask = [](const std::string& function) {
    return "callBool('platform', '" + function + "', '')";
  };
  const VarnSDKBridge::RoleDictionary role{{"level", 3}, {"name", "A\"n"}};
  const std::string roleJson = R"({"level":3,"name":"A\"n"})";
  const struct {
    std::function<void()> operation;
    Lines errors;
    Lines calls;
    bool hasPage = true;
  } cases[] = {
      {VarnSDKBridge::Login, {"Start to Login"}, {call("login")}},
      {VarnSDKBridge::Logout, {"Logout"}, {call("logout")}},
      {VarnSDKBridge::ExitApp, {"ExitApp"}, {call("exit")}},
      {VarnSDKBridge::UserCenter, {"UserCenter"}, {ask("hasUserCenter"), call("openUserCenter")}},
      {VarnSDKBridge::UserCenter, {"UserCenter"}, {ask("hasUserCenter")}, false},
      {VarnSDKBridge::Forum, {"Forum"}, {ask("hasForum"), call("openForum")}},
      {VarnSDKBridge::Forum, {"Forum"}, {ask("hasForum")}, false},
      {VarnSDKBridge::CustomServer,
       {"CustomServer"},
       {ask("hasCustomerService"), call("openCustomerService")}},
      {VarnSDKBridge::CustomServer, {"CustomServer"}, {ask("hasCustomerService")}, false},
      {[&] { VarnSDKBridge::EnterGame(role); }, {}, {call("enterGame", roleJson)}},
      {[&] { VarnSDKBridge::CreateRole(role); }, {}, {call("createRole", roleJson)}},
      {[] { VarnSDKBridge::UpgradeRole({}); }, {}, {call("levelUp", "{}")}},
      {[] { VarnSDKBridge::ExitRole("x"); }, {"ExitRole"}, {}},
      {VarnSDKBridge::OpenLoginPage, {}, {call("openLoginPage")}},
      {VarnSDKBridge::OpenHomePage, {}, {call("openHomePage")}},
  };
  for (const auto& row : cases) {
    ClearConsole();
    android.Define("callBool", row.hasPage);
    row.operation();
    EXPECT_EQ(Errors(), row.errors);
    EXPECT_EQ(android.TakeCalls(), row.calls);
  }
}

TEST_F(VarnSdk, OffAndroidNothingIsCalled) {
  platform::Device::Current().system = platform::OperatingSystem::Desktop;
  VarnSDKBridge::Initialize();
  VarnSDKBridge::Login();
  EXPECT_FALSE(VarnSDKBridge::HasForum());
  EXPECT_THAT(android.TakeCalls(), IsEmpty());
}

TEST_F(VarnSdk, EachAnswerTakesItsRouteAndThenReachesTheGameUnchanged) {
  VarnSDKBridge::Initialize();
  const struct {
    std::string module, function, result;
    Lines infos, heard, errors;
  } cases[] = {
      {"platform", "init", kYes, {Banner("initCallBack")}, {"init"}},
      {"platform", "login", kNo, {Banner("loginCallBack")}, {"login failed|"}},
      {"platform",
       "logout",
       kYes,
       {Banner("logoutCallBack")},
       {"logout"},
       {"KARNO Logout Success"}},
      {"platform", "logout", kNo, {Banner("logoutCallBack")}},
      {"platform", "exit", kNo, {Banner("exitCallBack")}},
      {"platform", "otherFunction", "{}", {Banner("callSpecialCallBack")}},
      {"xsdk", "queryServers", "{ }", {"queryServers result:{ }"}},
      {"xsdk", "queryRoles", "{}", {"queryRoles result:{}"}},
      {"xsdk", "deleteRole", "{}", {"deleteRole result:{}"}},
      {"push",
       "receiveRemoteNotification",
       R"({"data": {"a": 1}})",
       {Banner("receivePushCallBack"), R"(收到远程推送消息:{"a":1})"}},
      {"h5sdk", "callNativeAPIForCommon", "{}", {Banner("callNativeAPIForCommon")}},
      {"h5sdk", "H5ViewDidClose", "{}", {Banner("H5ViewDidClose")}},
      {"push", "fetchLocalNotification", "{}"},
      {"tools", "init", kNo},
      {"xsdk", "exit", kYes},
  };
  for (auto row : cases) {
    Answer(row.module, row.function, row.result);
    row.infos.insert(
        row.infos.begin(),
        {"varnsdk call back:" + Message(row.module, row.function, row.result), Banner("callback"),
         "moduleName:" + row.module, "funcName:" + row.function, "result:" + row.result});
    row.heard.push_back("other|" + row.module + "|" + row.function + "|" + row.result);
    EXPECT_EQ(Infos(), row.infos);
    EXPECT_EQ(Errors(), row.errors);
    EXPECT_EQ(TakeHeard(), row.heard);
  }
  EXPECT_TRUE(Application::IsRunning());

  Answer("platform", "exit", kYes);
  EXPECT_FALSE(Application::IsRunning());
  EXPECT_THAT(TakeHeard(), ElementsAre("other|platform|exit|" + kYes));
}

TEST_F(VarnSdk, AFailedInitQuitsAndASecondInitAnswerIsDropped) {
  VarnSDKBridge::Initialize();
  Answer("platform", "init", R"({"code": 0, "rvsdk_ticket": "abc"})");
  EXPECT_THAT(Errors(), ElementsAre(R"(Ini Fail,{"code":0,"rvsdk_ticket":"***"})"));
  EXPECT_FALSE(Application::IsRunning());
  EXPECT_THAT(TakeHeard(), ElementsAre(StartsWith("other|platform|init|")));

  Answer("platform", "init", kYes);
  EXPECT_THAT(Infos(), ElementsAre(StartsWith("varnsdk call back:")));
  EXPECT_THAT(TakeHeard(), IsEmpty());
}

TEST_F(VarnSdk, KeepsTheClientIpInfoUntilAnErrorOrInitialize) {
  VarnSDKBridge::Initialize();
  const std::string found = R"({"code":1,"data":"{\"data\":{\"ip\":\"::1\"}}"})";
  Answer("tools", "getClientIPInfo", found);
  EXPECT_EQ(VarnSDKBridge::CurrentClientIpInfo().Text(), R"({"ip":"::1"})");
  EXPECT_THAT(
      LinesWith("IPINFO"),
      ElementsAre(
          R"(---------------VarnSDK FUNC_GET_IPINFO  ---------------------: {"data":{"ip":"::1"}})",
          "---------------VarnSDK FUNC_GET_IPINFO  mData is null: False"));

  Answer("tools", "getClientIPInfo", R"({"code":2})");
  EXPECT_TRUE(VarnSDKBridge::CurrentClientIpInfo().IsNull());
  EXPECT_TRUE(VarnSDKBridge::IsClientIpInfoError());

  Answer("tools", "getClientIPInfo", R"({"code":1,"data":""})");
  EXPECT_THAT(LinesWith("mData is null: True"), SizeIs(1));

  Answer("tools", "getClientIPInfo", found);
  EXPECT_FALSE(VarnSDKBridge::IsClientIpInfoError());
  VarnSDKBridge::Initialize();
  EXPECT_TRUE(VarnSDKBridge::CurrentClientIpInfo().IsNull());
}

TEST_F(VarnSdk, TheGameGetsTheTicketAndTheConsoleDoesNot) {
  VarnSDKBridge::Initialize();
  const std::string result = LoginResult(kTicket);
  Answer("platform", "login", result);
  EXPECT_THAT(TakeHeard(), ElementsAre("login|u42|Ann|" + kTicket + "|" + result,
                                       "other|platform|login|" + result));
  EXPECT_THAT(Infos(),
              ElementsAre("varnsdk call back:" + Message("platform", "login", LoginResult("***")),
                          _, _, _, "result:" + LoginResult("***"), Banner("loginCallBack")));

  Answer("platform", "login", LoginResult(StringUtil::ToBase64String(R"({"rvsdk_user_id":7})")));
  EXPECT_THAT(TakeHeard(), ElementsAre(StartsWith("login|7|Ann|"), _));
}

TEST_F(VarnSdk, AUserIdThatIsANumberIsTakenAsItIsWritten) {
  VarnSDKBridge::Initialize();
  for (const std::string id :
       {"7", "-7", "42.0", "1E3", "9223372036854775808", "18446744073709551616"}) {
    Answer("platform", "login",
           LoginResult(StringUtil::ToBase64String(R"({"rvsdk_user_id": )" + id + " }")));
    EXPECT_THAT(TakeHeard(), ElementsAre(StartsWith("login|" + id + "|Ann|"), _)) << id;
  }
}

// An answer of another kind that names a ticket is masked where it names it, and nowhere else.
TEST_F(VarnSdk, OnlyTheLatestFewLoginsTeachTheirTicketsToTheMask) {
  VarnSDKBridge::Initialize();
  const auto ticket = [](int login) {
    return StringUtil::ToBase64String(R"({"n":)" + std::to_string(login) +
                                      R"(,"rvsdk_user_id":"u42"})");
  };
  const auto shown = [&](int login) {
    Answer("xsdk", "queryRoles", R"({"copy":")" + ticket(login) + R"("})");
    return LinesWith(ticket(login).substr(0, 12)).size();
  };

  Answer("xsdk", "queryServers", R"({"rvsdk_ticket":")" + ticket(0) + R"("})");
  EXPECT_THAT(LinesWith(ticket(0).substr(0, 12)), IsEmpty());
  EXPECT_EQ(shown(0), 3u);

  for (int login = 1; login <= 5; ++login) Answer("platform", "login", LoginResult(ticket(login)));
  EXPECT_EQ(shown(1), 3u);
  for (int login = 2; login <= 5; ++login) EXPECT_EQ(shown(login), 0u) << login;
}

TEST_F(VarnSdk, EachPartOfAMessageHidesWhatTheWholeNamesAsATicket) {
  VarnSDKBridge::Initialize();
  Deliver(Json(Json::Object{{"modulename", R"({"rvsdk_ticket":")" + kTicket + R"("})"},
                            {"methodname", "f"},
                            {"result", R"({"url":"/a?t=)" + kTicket + R"(&b"})"}})
              .Text());
  EXPECT_THAT(LinesWith("/a?t=***&b"), SizeIs(2));
  ExpectNoTicket();

  // Once the message is handled, its ticket is no longer known.
  Answer("xsdk", "queryRoles", R"({"copy":")" + kTicket + R"("})");
  EXPECT_THAT(LinesWith(kTicket.substr(0, 12)), SizeIs(3));
}

TEST_F(VarnSdk, ALoginCutShortAnywhereShowsNoTicket) {
  VarnSDKBridge::Initialize();
  const std::string result = LoginResult(kTicket);
  const std::string message = Message("platform", "login", result);
  for (size_t length = 0; length < message.size(); ++length) {
    Deliver(message.substr(0, length));
    ASSERT_THAT(Infos(), Contains("execption code:-100"));
    ExpectNoTicket();
    Answer("platform", "login", result.substr(0, std::min(length, result.size() - 1)));
    ASSERT_THAT(Infos(), Contains("execption code:-100"));
    ExpectNoTicket();
  }
  EXPECT_THAT(TakeHeard(), IsEmpty());
}

TEST_F(VarnSdk, NoOtherLineOrExceptionShowsTheTicket) {
  VarnSDKBridge::Initialize();
  listener->OnLoginSuccess = [](const sdk::UserInfo& user) {
    throw std::runtime_error("refused " + user.token + " today");
  };
  Answer("platform", "login", LoginResult(kTicket));
  EXPECT_THAT(Infos(), Contains("execption msg:refused *** today"));
  ExpectNoTicket();

  const std::string echo = R"({"code":1,"data":"{\"data\":\")" + kTicket + R"(\"}"})";
  for (const auto& [module, function] : {std::pair("xsdk", "queryRoles"),
                                         {"push", "receiveRemoteNotification"},
                                         {"tools", "getClientIPInfo"}}) {
    Answer(module, function, echo);
    EXPECT_THAT(LinesWith("***"), SizeIs(3)) << function;
    ExpectNoTicket();
  }

  android.DefineFailing("call", "expired: " + kTicket);
  EXPECT_THAT(VarnSDKBridge::Logout, ThrowsMessage<platform::AndroidError>("expired: ***"));
}

TEST_F(VarnSdk, AnAnswerThatCannotBeHandledIsCodeMinus100AndGoesNoFurther) {
  VarnSDKBridge::Initialize();
  const auto login = [](const std::string& claims) {
    return Message("platform", "login", LoginResult(StringUtil::ToBase64String(claims)));
  };
  for (const std::string& message : {
           std::string("[]"),
           std::string(R"({"modulename":"a","methodname":"b","result":{}})"),
           Message("a", "b", "not JSON"),
           Message("platform", "exit", R"({"code":"1"})"),
           Message("platform", "login", kYes),
           Message("platform", "login", LoginResult("not Base64!")),
           login("secret"),
           login(R"({"secret":1})"),
           login(R"({"rvsdk_user_id":null})"),
           Message("push", "receiveRemoteNotification", "{}"),
           Message("tools", "getClientIPInfo", R"({"code":1,"data":"null"})"),
       }) {
    Deliver(message);
    EXPECT_THAT(LinesWith("execption"),
                ElementsAre(Banner("execptionCallBack"), "execption code:-100", _))
        << message;
    EXPECT_THAT(LinesWith("secret"), IsEmpty());
    EXPECT_THAT(TakeHeard(), IsEmpty()) << message;
  }
  EXPECT_TRUE(Application::IsRunning());

  listener->OnLogoutSuccess = [&] { listener->DestroyNow(); };
  Answer("platform", "logout", kYes);
  EXPECT_THAT(Infos(), Contains("execption code:-100"));
}

TEST_F(VarnSdk, AFailedInitializeIsCodeMinus2AndARetryHearsEachAnswerOnce) {
  android.DefineFailing("init", "no licence");
  VarnSDKBridge::Initialize();
  EXPECT_THAT(LinesWith("execption"),
              ElementsAre(_, "execption code:-2", "execption msg:no licence"));

  android.Define("init");
  VarnSDKBridge::Initialize();
  EXPECT_THAT(android.TakeCalls(), ElementsAre("init('Entry')"));
  PublisherSdk::Instance().Initialize("Entry", nullptr);  // The first receiver stays.
  Answer("a", "b", "{}");
  EXPECT_THAT(TakeHeard(), ElementsAre("other|a|b|{}"));

  listener->Owner()->DestroyNow();
  EXPECT_THROW(VarnSDKBridge::Initialize(), std::logic_error);
}

}  // namespace
}  // namespace ZR
