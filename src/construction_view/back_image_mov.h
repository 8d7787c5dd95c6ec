#pragma once

#include "platform/core/component.h"

namespace sky {

// Shifts its object sideways by a random amount from -m to m once when its scene begins, so a
// background object does not stand in the same place every time.
class BackImageMov : public ComponentOf<BackImageMov> {
 public:
  // The largest sideways shift, world units.
  float m = 0.0f;

  void OnSetUp() override;
};

}  // namespace sky
