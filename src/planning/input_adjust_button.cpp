#include "planning/input_adjust_button.h"

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"

namespace sky {

void InputAdjustButton::OnCreate() {
  button = Ref<UIButton>(entity().Get<UIButton>());
  // The window is still active while the scene is being built (its set-up hides it).
  ui = Ref<BuildingParametersUI>(world().FindFirst<BuildingParametersUI>());
  BindClick(button.get(), *this, &InputAdjustButton::OnClick);
}

void InputAdjustButton::OnClick() {
  // A button that found no window does nothing.
  if (BuildingParametersUI* window = ui.get()) window->AdjustInput(targetType, adjustValue);
}

}  // namespace sky
