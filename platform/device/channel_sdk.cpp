/*
 * Sends each typed call through the Ask template, which gives a default answer off Android and
 * otherwise calls the named method on the activity. The wrappers choose the result type, and
 * CallForText also sorts out null.
 */
#include "platform/device/channel_sdk.h"

#include "platform/base/immortal.h"

namespace platform {

ChannelSdk& ChannelSdk::Instance() { return Immortal<ChannelSdk>(); }

template <class Result>
Result ChannelSdk::Ask(const std::string& method, const AndroidArguments& arguments) const {
  if (!Android::IsPresent()) return Result();
  // activity_ is fixed when the instance is made, so an activity must be current before the first
  // Instance call.
  if (!activity_) throw AndroidError("no Android activity for " + method);
  return activity_->Call<Result>(method, arguments);
}

void ChannelSdk::SetReceiver(const std::string& object_name) const {
  Call("setReceiverName", {object_name});
}

void ChannelSdk::Call(const std::string& method, const AndroidArguments& arguments) const {
  Ask<void>(method, arguments);
}

bool ChannelSdk::CallForBool(const std::string& method, const AndroidArguments& arguments) const {
  return Ask<bool>(method, arguments);
}

int ChannelSdk::CallForInt(const std::string& method, const AndroidArguments& arguments) const {
  return Ask<int>(method, arguments);
}

std::optional<std::string> ChannelSdk::CallForText(const std::string& method,
                                                   const AndroidArguments& arguments) const {
  // Takes the raw variant, because asking for a string would make a null answer throw instead of
  // giving nullopt.
  const auto answer = Ask<AndroidValue>(method, arguments);
  if (std::holds_alternative<std::monostate>(answer)) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&answer)) return *text;
  throw AndroidError("the Android method " + method + " answered no text");
}

}  // namespace platform
