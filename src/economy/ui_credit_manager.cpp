#include "economy/ui_credit_manager.h"

#include <utility>

#include "economy/coins_manager.h"
#include "platform/core/log.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"

namespace sky {

void UICreditManager::OnCreate() {
  ClaimInstance(*this, /*persistent=*/false);
}

void UICreditManager::OnSetUp() {
  SetWindowActive(false);
  BindButtons();
}

void UICreditManager::BindButtons() {
  if (bound_) return;
  bound_ = true;
  BindClick(confirmButton.get(), *this, &UICreditManager::OnCreditConfirm);
  BindClick(cancelButton.get(), *this, &UICreditManager::OnCreditCancel);
}

bool UICreditManager::isOpen() const {
  const Entity* window = creditWindow.get();
  return window && window->active();
}

void UICreditManager::SetWindowActive(bool active) {
  if (Entity* window = creditWindow.get()) window->SetActive(active);
}

void UICreditManager::ShowCreditWindow(int32_t cost, Action onConfirm, Action onCancel, Action beforeCredit) {
  onCreditConfirmed_ = std::move(onConfirm);
  onCreditCancelled_ = std::move(onCancel);
  beforeCredit_ = std::move(beforeCredit);
  pendingCost_ = cost;
  SetWindowActive(true);
}

void UICreditManager::ShowCreditWindow(int32_t cost) {
  // A credit for a bare amount runs nothing afterwards: an action stored for an earlier, cancelled
  // offer (a construction, a demolition) must not ride along on this one.
  onCreditConfirmed_ = nullptr;
  onCreditCancelled_ = nullptr;
  beforeCredit_ = nullptr;
  pendingCost_ = cost;
  SetWindowActive(true);
}

void UICreditManager::OnCreditConfirm() {
  CoinsManager* coins = CoinsManager::Instance();
  if (coins) {
    // Taken out first: what it writes belongs to this credit alone.
    const Action before = std::move(*beforeCredit_);
    beforeCredit_ = nullptr;
    if (before) before();
    coins->TakeCredit(pendingCost_);
  }
  SetWindowActive(false);
  // The offer is taken: declining a later one must not undo this purchase.
  onCreditCancelled_ = nullptr;
  if (!coins) {
    // Without a balance to charge, running the action would hand out the purchase for free.
    Log::Error("UICreditManager.OnCreditConfirm: no CoinsManager to take the credit");
    return;
  }
  if (!onCreditConfirmed_) return;
  // Run a copy: the action may open the window again with a new action, which replaces the stored one
  // while this one is still running.
  const Action action = onCreditConfirmed_;
  action();
}

void UICreditManager::OnCreditCancel() {
  SetWindowActive(false);
  // Taken out first: the action may open the window again with a new offer.
  const Action undo = std::move(*onCreditCancelled_);
  onCreditCancelled_ = nullptr;
  if (undo) undo();
}

}  // namespace sky
