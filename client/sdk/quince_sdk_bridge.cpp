#include "client/sdk/quince_sdk_bridge.h"

namespace ZR {

void QuinceSDKBridge::playVideoAd(int, std::function<void(bool)>) {}

}  // namespace ZR
