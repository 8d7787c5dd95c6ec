#include "economy/credit_details_ui.h"

#include "economy/coins_manager.h"
#include "economy/ui_credit_manager.h"
#include "platform/math/numbers.h"
#include "platform/text/culture.h"
#include "platform/ui/ui_text.h"

namespace sky {

std::string CreditDetailsUI::Describe(int32_t cost, int32_t balance) {
  const int32_t after = Numbers::SaturatingSubtract(balance, cost);
  std::string balanceText = Culture::FormatInt(after);
  // A debt reads with a real minus sign, as on a bank statement.
  if (after < 0 && !balanceText.empty() && balanceText[0] == '-')
    balanceText = "\u2212" + balanceText.substr(1);
  return "You borrow " + Culture::FormatInt(cost) + "\nBalance after: " + balanceText;
}

void CreditDetailsUI::OnFrame() {
  const UICreditManager* credit = UICreditManager::Instance();
  const CoinsManager* coins = CoinsManager::Instance();
  UIText* text = amountText.get();
  if (!credit || !coins || !text || !credit->isOpen()) return;
  std::string line = Describe(credit->pendingCost(), coins->Coins);
  if (text->text() != line) text->SetText(std::move(line));
}

}  // namespace sky
