#include "client/sdk/sdk_listener.h"
#include "client/sdk/varn_sdk_bridge.h"
#include "client/settings/localization_helper.h"
#include "platform/ui/text.h"
#include "platform/world/type_registry.h"
#include "sample/game/scripted_android.h"

namespace sample {
namespace {

/// Logs in through the publisher's SDK and shows who is playing. Off Android nobody answers, and
/// the label stays empty.
class AccountLabel final : public platform::Component {
 public:
  static void Describe(platform::Type& type) { type.Field("listener", &AccountLabel::listener_); }

 private:
  // Not earlier: the bridge finds "Entry" by name, and the client names it after making it.
  void OnStart() override {
    DefineScriptedAndroidSide();
    listener_->OnInitSuccess = ZR::VarnSDKBridge::Login;
    listener_->OnLoginSuccess = {platform::Ref(this), &AccountLabel::Show};
    ZR::VarnSDKBridge::Initialize();
  }

  void Show(sdk::UserInfo user) {
    Owner()->GetComponent<platform::Text>()->SetContent(
        QVLib::LocalizationHelper::FormatString("Game_SignedIn", user.userName));
  }

  platform::Ref<sdk::SDKListener> listener_;
};

const platform::Registration<AccountLabel> kAccountLabel("AccountLabel");

}  // namespace
}  // namespace sample
