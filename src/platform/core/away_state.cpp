/*
 * Keeps the reasons as independent bits, so adding a second reason or repeating one does not
 * signal a change again.
 */
#include "platform/core/away_state.h"

namespace sky {

void AwayState::Set(Reason reason, bool holds) {
  const bool was = away();
  const bool wasHidden = hidden();
  const auto bit = static_cast<uint8_t>(reason);
  reasons_ = holds ? static_cast<uint8_t>(reasons_ | bit) : static_cast<uint8_t>(reasons_ & ~bit);
  if (wasHidden && !hidden()) ++returns_;
  if (away() != was) changed.Invoke(away());
}

}  // namespace sky
