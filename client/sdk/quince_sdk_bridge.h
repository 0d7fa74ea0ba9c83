#pragma once

#include <functional>

namespace ZR {

/// The place from which the game asks for a rewarded video. No advert service is connected, so
/// nothing is shown and `callback` is never called.
class QuinceSDKBridge {
 public:
  static void playVideoAd(int pos, std::function<void(bool)> callback);
};

}  // namespace ZR
