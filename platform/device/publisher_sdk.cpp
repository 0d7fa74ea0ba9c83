/*
 * Forwards calls to one lazily made Android object and brings its later answers back through
 * Deliver to the receiver. Initialize must come first, since it sets the receiver. It and Deliver
 * turn exceptions from their steps into OnException codes, whereas Call and CallForBool let them
 * reach the caller.
 */
#include "platform/device/publisher_sdk.h"

#include <utility>

#include "platform/base/immortal.h"
#include "platform/base/json.h"
#include "platform/device/console.h"

namespace platform {

PublisherSdk& PublisherSdk::Instance() { return Immortal<PublisherSdk>(); }

template <class Step>
void PublisherSdk::ReportFailure(int code, Step step) {
  // Without a receiver the step is not run at all, so Dispatch can use receiver_ unchecked.
  if (!receiver_) return Console::Error("The publisher SDK has no receiver");
  try {
    step();
  } catch (const std::exception& error) {
    receiver_->OnException(code, error.what());
  } catch (...) {
    receiver_->OnException(code, "an exception of unknown type");
  }
}

void PublisherSdk::Initialize(const std::string& object_name, std::shared_ptr<Receiver> receiver) {
  if (!receiver_) receiver_ = std::move(receiver);
  if (!Android::IsPresent()) return;
  ReportFailure(kInitializationFailed, [&] { AndroidSide().Call("init", {object_name}); });
}

void PublisherSdk::Call(const std::string& module, const std::string& function,
                        const std::string& parameters) {
  if (Android::IsPresent()) AndroidSide().Call("call", {module, function, parameters});
}

bool PublisherSdk::CallForBool(const std::string& module, const std::string& function,
                               const std::string& parameters) {
  return Android::IsPresent() &&
         AndroidSide().Call<bool>("callBool", {module, function, parameters});
}

void PublisherSdk::Deliver(const std::string& message) {
  ReportFailure(kHandlingFailed, [&] { Dispatch(message); });
}

const AndroidObject& PublisherSdk::AndroidSide() {
  // If NewObject throws, the pointer stays empty and the next call tries again.
  if (!android_side_) android_side_ = Android::NewObject(kAndroidClass);
  return *android_side_;
}

void PublisherSdk::Dispatch(const std::string& message) {
  const Json members = Json::Parse(message);
  const std::string& module = members.At("modulename").AsString();
  const std::string& function = members.At("methodname").AsString();
  const std::string& result = members.At("result").AsString();
  // The exchange runs only when both names match: the first answer sees false and passes, a second
  // sees true and is dropped.
  if (module == "platform" && function == "init" && std::exchange(init_answered_, true)) return;
  receiver_->OnCallBack(module, function, result);
}

}  // namespace platform
