#include "client/sdk/varn_sdk_bind_callback.h"

#include "client/sdk/ticket_mask.h"
#include "platform/device/console.h"
#include "platform/device/publisher_sdk.h"
#include "platform/world/type_registry.h"

const platform::Registration<VarnSDK_BindCallBack> kVarnSDKBindCallBack("VarnSDK_BindCallBack");

void VarnSDK_BindCallBack::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Method("CallBack", &VarnSDK_BindCallBack::CallBack);
}

void VarnSDK_BindCallBack::CallBack(const std::string& msg) {
  // The dispatcher shows the parts of the message apart, and each must hide what the whole does.
  const ZR::TicketScope tickets(msg);
  platform::Console::Info("varnsdk call back:" + ZR::MaskTickets(msg));
  platform::PublisherSdk::Instance().Deliver(msg);
}
