#include "client/core/qv_logger.h"
#include "client/sdk/quince_sdk_bridge.h"
#include "client/sdk/tracking_sdk.h"
#include "tests/client/sdk/android_recorder.h"

namespace ZR {
namespace {

using testing::IsEmpty;

// The activity has no methods, so a hook that reached the Android side would throw.
class AdvertAndTracking : public support::Sandbox {
 protected:
  AdvertAndTracking() {
    platform::Android::SetCurrentActivity(activity.object);
    QVLib::QVLogger::Instance().Init();
  }

  void ExpectNoEffect() {
    EXPECT_THAT(Infos(), IsEmpty());
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_THAT(activity.TakeCalls(), IsEmpty());
  }

  support::AndroidRecorder activity;
};

TEST_F(AdvertAndTracking, AnAdvertIsNeverShownAndItsCallbackNeverCalled) {
  int answers = 0;
  QuinceSDKBridge::playVideoAd(1, [&](bool) { ++answers; });
  QuinceSDKBridge::playVideoAd(-1, nullptr);
  Step(120, 1.0);
  EXPECT_EQ(answers, 0);
  ExpectNoEffect();
}

TEST_F(AdvertAndTracking, EveryTrackingHookTakesAnyTextWithoutEffect) {
  TrackingSDK& tracking = TrackingSDK::Instance();
  const std::string_view texts[] = {{}, "", R"({"roleId":"7","level":3})", {"\0\xff{", 3}};
  for (const auto hook :
       {&TrackingSDK::Login, &TrackingSDK::Logout, &TrackingSDK::Register, &TrackingSDK::EnterGame,
        &TrackingSDK::CreateRole, &TrackingSDK::UpgradeRole, &TrackingSDK::ExitRole,
        &TrackingSDK::SetEvent}) {
    for (const std::string_view text : texts) (tracking.*hook)(text);
  }
  Step();
  EXPECT_EQ(&TrackingSDK::Instance(), &tracking);
  ExpectNoEffect();
}

}  // namespace
}  // namespace ZR
