#pragma once

#include <string>

#include "platform/world/component.h"

/// The component of "Entry" that receives the publisher SDK's message "CallBack".
class VarnSDK_BindCallBack : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  void CallBack(const std::string& msg);
};
