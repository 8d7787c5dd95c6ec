#pragma once

#include "platform/core/component.h"

namespace sky {

// Sits on the planning scene's "AdvanceButton": a click opens the stage window of the live stage
// manager, looked up at the moment of the click.
class AdvanceButton : public ComponentOf<AdvanceButton> {
 public:
  AdvanceButton() = default;
  // A copy binds its own button at its own set-up.
  AdvanceButton(const AdvanceButton& other) : ComponentOf<AdvanceButton>(other) {}

  void OnSetUp() override;

 private:
  bool bound_ = false;
};

}  // namespace sky
