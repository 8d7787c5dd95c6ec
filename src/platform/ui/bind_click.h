#pragma once

#include "platform/core/ref.h"
#include "platform/ui/ui_button.h"

namespace sky {

// Makes a click of the button (when there is one) run a handler of the owner, as long as the owner is
// still there: a button may outlive the component it calls within a frame.
template <class Owner>
void BindClick(UIButton* button, Owner& owner, void (Owner::*handler)()) {
  if (!button) return;
  Ref<Owner> self(&owner);
  button->clicked.Connect([self, handler] {
    if (Owner* o = self.get()) (o->*handler)();
  });
}

}  // namespace sky
