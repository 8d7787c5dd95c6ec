#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class UIText;

// The credit window's figures: the price, the balance, the amount the confirmation borrows (what the
// balance cannot pay) and the balance it leaves, so the player sees the debt before taking it. Kept
// up to date while the window is open.
class CreditDetailsUI : public ComponentOf<CreditDetailsUI> {
 public:
  Ref<UIText> amountText;

  void OnFrame() override;

  static std::string Describe(int32_t cost, int32_t balance);
};

}  // namespace sky
