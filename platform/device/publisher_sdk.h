#pragma once

#include <memory>
#include <string>

#include "platform/device/android.h"

namespace platform {

/// The wrapper of the publisher's SDK. Off Android its calls do nothing and answer false. Main
/// thread only.
///
/// The Android side defines the class `kAndroidClass`, of which one object is made, with three
/// methods whose arguments are all texts:
///
///     init(object_name)                         answers nothing
///     call(module, function, parameters)        answers nothing
///     callBool(module, function, parameters)    answers a bool
///
/// `parameters` is a JSON object, or empty. The SDK answers later, with the message "CallBack" to
/// the scene object that `init` named. Its text is a JSON object of three texts: "modulename",
/// "methodname" and "result", and that last text is itself a JSON object, whose "code" is 1 for
/// success. `init` is answered as "platform"/"init". A side that agrees to everything:
///
///     void Answer(const AndroidValue& function, const Json& result) {
///       const Json message = Json::Object{{"modulename", "platform"},
///                                         {"methodname", std::get<std::string>(function)},
///                                         {"result", result.Text()}};
///       Android::PostMessage("Entry", "CallBack", message.Text());
///     }
///
///     const Json yes = Json::Object{{"code", 1}};
///     const auto sdk = std::make_shared<AndroidObject>();
///     sdk->Define("init", [=](auto&) { Answer("init", yes); return AndroidValue(); });
///     sdk->Define("call", [=](auto& args) { Answer(args[1], yes); return AndroidValue(); });
///     sdk->Define("callBool", [](auto&) { return true; });
///     Android::DefineClass(PublisherSdk::kAndroidClass, [=] { return sdk; });
///
/// The result of a successful "login" must also say who logged in. TICKET is the Base64 text of
/// {"rvsdk_user_id": ID}:
///
///     {"code": 1, "data": {"rvsdk_ticket": TICKET, "userinfo": {"login_sdk_name": NAME}}}
class PublisherSdk {
 public:
  class Receiver {
   public:
    virtual ~Receiver() = default;
    virtual void OnCallBack(const std::string& module, const std::string& function,
                            const std::string& result) = 0;
    virtual void OnException(int code, const std::string& message) = 0;
  };

  static constexpr char kAndroidClass[] = "com.kelvra.VarnSDK";

  /// The codes of `Receiver::OnException`.
  static constexpr int kInitializationFailed = -2;
  static constexpr int kHandlingFailed = -100;

  static PublisherSdk& Instance();

  /// The first receiver stays for the rest of the process; later ones are ignored. A failure is
  /// reported to it, not thrown.
  void Initialize(const std::string& object_name, std::shared_ptr<Receiver> receiver);

  /// Both throw `AndroidError` when the Android side fails.
  void Call(const std::string& module, const std::string& function,
            const std::string& parameters = "");
  bool CallForBool(const std::string& module, const std::string& function,
                   const std::string& parameters = "");

  /// Hands the text of a "CallBack" message to the receiver; of the answers to `init`, only the
  /// first. A malformed text, or an exception from `OnCallBack`, is reported to `OnException`.
  void Deliver(const std::string& message);

 private:
  const AndroidObject& AndroidSide();
  void Dispatch(const std::string& message);

  template <class Step>
  void ReportFailure(int code, Step step);

  std::shared_ptr<Receiver> receiver_;
  std::shared_ptr<AndroidObject> android_side_;
  bool init_answered_ = false;
};

}  // namespace platform
