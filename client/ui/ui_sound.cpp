#include "client/ui/ui_sound.h"

#include "platform/ui/button.h"
#include "platform/world/type_registry.h"

namespace ZR {

const platform::Registration<UISound> kUISound("UISound");

void UISound::Describe(platform::Type& type) {
  Component::Describe(type);
  type.Field("ID", &UISound::ID);
}

void UISound::OnCreate() { Owner()->GetOrAddComponent<platform::Button>(); }

}  // namespace ZR
