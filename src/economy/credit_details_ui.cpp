#include "economy/credit_details_ui.h"

#include <algorithm>

#include "economy/coins_manager.h"
#include "economy/ui_credit_manager.h"
#include "platform/math/numbers.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/ui_text.h"

namespace sky {

namespace {

// A debt reads with a real minus sign, as on a bank statement.
std::string Amount(int32_t coins) {
  std::string text = Culture::FormatInt(coins);
  if (coins < 0 && !text.empty() && text[0] == '-') text = "\u2212" + text.substr(1);
  return text;
}

}  // namespace

std::string CreditDetailsUI::Describe(int32_t cost, int32_t balance) {
  const int32_t after = Numbers::SaturatingSubtract(balance, cost);
  // What the balance cannot pay: the price less what the balance holds (a debt holds nothing).
  const int32_t borrowed = std::max(0, Numbers::SaturatingSubtract(cost, std::max(balance, 0)));
  return Words::Format(WordId::kCreditDetails, Amount(cost), Amount(balance), Amount(borrowed),
                       Amount(after));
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
