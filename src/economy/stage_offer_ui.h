#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class ProgressionManager;
class UIText;

// The stage window's honest half: under the question and the price, one line of what the next stage
// gives and does (the larger grid, the type it unlocks, the balance set to 1000), and a confirm
// button that follows the balance while the window is open, so coins that arrive while the player
// reads make it green at once. A stage the balance cannot pay says how many coins are missing.
class StageOfferUI : public ComponentOf<StageOfferUI> {
 public:
  Ref<UIText> detailText;
  // Building types the game has: a stage past the last type unlocks none.
  int32_t typeCount = 9;

  void OnFrame() override;

  // What advancing from the manager's current stage gives, as the window shows it.
  static std::string Describe(const ProgressionManager& progression, int32_t typeCount);
  // "150 coins missing" while the balance is short of the price, else nothing.
  static std::string Missing(int32_t required, int32_t balance);
};

}  // namespace sky
