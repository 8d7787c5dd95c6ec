#include "platform/ui/ui_image.h"

#include "platform/core/entity.h"
#include "platform/ui/ui_button.h"

namespace sky {

Color UIImage::shownColor() const {
  // Asked rather than pushed, so the order in which a button and its image were added, or the
  // button's state was set, does not matter.
  if (const UIButton* button = entity().Get<UIButton>(); button && button->targetImage() == this)
    return color_ * button->tint();
  return color_ * tint_;
}

}  // namespace sky
