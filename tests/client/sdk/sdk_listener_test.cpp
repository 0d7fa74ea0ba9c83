#include "platform/device/android.h"
#include "tests/client/sdk/listening_game.h"

namespace sdk {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Listener = support::ListeningGame;

void Post(const std::string& method, const std::string& text) {
  platform::Android::PostMessage("Entry", method, text);
}

TEST_F(Listener, MessagesBecomeRecordsInOrder) {
  Post("onInitSuccess", "not JSON");
  Post("onInitFailed", R"({"msg": "no network"})");
  Post("onLoginSuccess", R"({"userId": "u", "userToken": "t", "userName": "n"})");
  Post("onBindSuccess", R"({"userId": 7, "msg": {"a": [1]}})");
  Post("onSwitchAccountSuccess", R"({"userId": "v", "msg": "m"})");
  Post("onLoginFailed", "{}");
  Post("onSuccess", "");
  Post("onFail", "");
  Post("onLogoutSuccess", "");
  Post("onExitSuccess", "");
  EXPECT_THAT(TakeHeard(), IsEmpty());
  Step();
  EXPECT_THAT(TakeHeard(),
              ElementsAre("init", "init failed|no network", "login|u|n|t|", R"(bind|7|||{"a":[1]})",
                          "switch|v|||m", "login failed|", "logout", "exit"));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(Listener, AnUnreadableMessageIsOneLineAndNeverASuccess) {
  for (const char* text : {R"({"userToken": "secret)", R"(["secret"])", ""}) {
    ClearConsole();
    for (const char* method : {"onInitFailed", "onLoginSuccess", "onBindSuccess",
                               "onSwitchAccountSuccess", "onLoginFailed"}) {
      Post(method, text);
    }
    Step();
    EXPECT_THAT(TakeHeard(), ElementsAre("init failed|", "login failed|")) << text;
    EXPECT_THAT(Errors(), SizeIs(5));
    EXPECT_THAT(LinesWith("secret"), IsEmpty());
  }
}

TEST_F(Listener, ACallbackMayClearItselfOrDestroyTheListener) {
  support::Lines calls;
  listener->OnLoginFailed = [&, name = std::string(40, 'x')](const ErrorMsg&) {
    listener->OnLoginFailed = nullptr;
    calls.push_back(name);
  };
  listener->OnInitSuccess = [&] { listener->Owner()->DestroyNow(); };
  Post("onLoginFailed", "{}");
  Post("onLoginFailed", "{}");
  Post("onInitSuccess", "");
  Step();
  EXPECT_THAT(calls, ElementsAre(std::string(40, 'x')));
  EXPECT_FALSE(listener);
  EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace sdk
