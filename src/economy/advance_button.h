#pragma once

#include "platform/core/component.h"
#include "platform/core/not_copied.h"

namespace sky {

// Sits on the planning scene's "AdvanceButton": a click opens the stage window of the live stage
// manager, looked up at the moment of the click.
class AdvanceButton : public ComponentOf<AdvanceButton> {
 public:
  void OnSetUp() override;

 private:
  NotCopied<bool> bound_;
};

}  // namespace sky
