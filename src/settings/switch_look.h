#pragma once

#include "platform/render/color.h"
#include "platform/text/word_id.h"

namespace sky {

class UIButton;
class UIText;

// How every on/off switch of the settings window shows its state: the button's colour, the name a
// reader hears ("Vibration on"), and "On" or "Off" on it.
struct SwitchLook {
  Color onColor;
  Color offColor;
  WordId onName;
  WordId offName;

  void Show(UIButton* button, UIText* label, bool on) const;
};

}  // namespace sky
