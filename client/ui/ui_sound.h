#pragma once

#include "platform/world/component.h"

namespace ZR {

/// Tags a button with the sound of its click; an object without a button is given one.
///
/// Template field: "ID".
class UISound : public platform::Component {
 public:
  static void Describe(platform::Type& type);

  int ID = 0;

 protected:
  void OnCreate() override;
};

}  // namespace ZR
