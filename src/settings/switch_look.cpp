#include "settings/switch_look.h"

#include <string>

#include "platform/text/words.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace sky {

void SwitchLook::Show(UIButton* button, UIText* label, bool on) const {
  if (button) {
    if (UIImage* image = button->targetImage()) image->SetColor(on ? onColor : offColor);
    button->accessibleName = Words::Text(on ? onName : offName);
  }
  if (label) {
    // Switches refresh every frame: the same text is not set again.
    const std::string wanted(Words::Text(on ? WordId::kOn : WordId::kOff));
    if (label->text() != wanted) label->SetText(wanted);
  }
}

}  // namespace sky
