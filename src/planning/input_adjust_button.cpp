#include "planning/input_adjust_button.h"

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/ui/ui_button.h"

namespace sky {

void InputAdjustButton::OnCreate() {
  button = Ref<UIButton>(entity().Get<UIButton>());
  // The window is still active while the scene is being built (its set-up hides it).
  ui = Ref<BuildingParametersUI>(world().FindFirst<BuildingParametersUI>());
  if (UIButton* b = button.get()) {
    Ref<InputAdjustButton> self(this);
    b->onClick.AddListener([self] {
      if (InputAdjustButton* adjust = self.get()) adjust->OnClick();
    });
  }
}

void InputAdjustButton::OnClick() {
  // A button that found no window does nothing.
  if (BuildingParametersUI* window = ui.get()) window->AdjustInput(targetType, adjustValue);
}

}  // namespace sky
