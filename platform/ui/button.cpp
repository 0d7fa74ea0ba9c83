/*
 * Registers the button and shows its held state through the object's graphic, if there is one.
 */
#include "platform/ui/button.h"

#include "platform/ui/graphic.h"
#include "platform/world/type_registry.h"

namespace platform {

const Registration<Button> kButton("Button");

void Button::ShowHeld(bool held) {
  if (const auto graphic = Owner()->GetComponent<Graphic>())
    graphic->SetBrightness(held ? 0.8f : 1);
}

}  // namespace platform
