#pragma once

#include <cstddef>

#include "platform/core/component.h"
#include "platform/core/not_copied.h"

namespace sky {

// Says each drop as it ends, for a player who does not see the tower: a block that landed, with the
// word a perfect one shows, its count and the lives ("Perfect! Block 4 of 12. 3 lives left."), a miss
// with the lives left ("Miss! 2 lives left."). Follows the scene's tower and construction flow.
class DropAnnouncer : public ComponentOf<DropAnnouncer> {
 public:
  void OnSetUp() override;
  void OnFrame() override;

 private:
  size_t landed_ = 0;
  int perfects_ = 0;
  int misses_ = 0;
  NotCopied<bool> subscribed_;  // the subscriptions belong to the original
};

}  // namespace sky
