#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/device/android.h"

namespace platform {

/// The wrapper of the channel-aggregation SDK, which lives in the Android activity: it calls that
/// activity's methods by name. Off Android a call does nothing and answers false, 0 or no text; on
/// Android a failure, or having no activity, throws `AndroidError`. Main thread only.
class ChannelSdk {
 public:
  /// Made on first use. The activity that is current then receives every later call.
  static ChannelSdk& Instance();

  /// Names the scene object that the SDK sends its answers to, through the activity's
  /// "setReceiverName".
  void SetReceiver(const std::string& object_name) const;

  void Call(const std::string& method, const AndroidArguments& arguments = {}) const;
  bool CallForBool(const std::string& method, const AndroidArguments& arguments = {}) const;
  int CallForInt(const std::string& method, const AndroidArguments& arguments = {}) const;

  /// Nothing when the activity answers null.
  std::optional<std::string> CallForText(const std::string& method,
                                         const AndroidArguments& arguments = {}) const;

 private:
  template <class Result>
  Result Ask(const std::string& method, const AndroidArguments& arguments) const;

  const std::shared_ptr<AndroidObject> activity_ = Android::CurrentActivity();
};

}  // namespace platform
