#pragma once

#include <cstdint>

#include "planning/building_parameters_ui.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class UIButton;

// A plus or minus button of the parameters window: each click adds adjustValue to its target value.
class InputAdjustButton : public ComponentOf<InputAdjustButton> {
 public:
  TargetType targetType = TargetType::Blocks;
  int32_t adjustValue = 0;       // negative for a minus button
  Ref<UIButton> button;          // the button on this object, taken in the creation step
  Ref<BuildingParametersUI> ui;  // the scene's parameters window, found in the creation step

  void OnCreate() override;

 private:
  void OnClick();
};

}  // namespace sky
