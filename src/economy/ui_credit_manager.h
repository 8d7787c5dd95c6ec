#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/core/single_instance.h"

namespace sky {

class UIButton;

// The planning scene's credit window. A caller that wants to pay more than the balance holds opens it
// with the amount and with what to do once the money is there; confirming takes the amount as a
// credit (the balance may go below zero) and then runs that action, cancelling only closes it.
// The window does not compare the amount with the balance: the caller decides when to offer credit.
class UICreditManager : public ComponentOf<UICreditManager>, public SingleInstance<UICreditManager> {
 public:
  using Action = std::function<void()>;

  // The window's visible part: the window is open exactly while this object is active.
  Ref<Entity> creditWindow;
  // The window's controls ("CreditConfirmButton", "CreditCancelButton"), bound at set-up to
  // OnCreditConfirm and OnCreditCancel. Either may be left unset when the scene binds it itself.
  Ref<UIButton> confirmButton;
  Ref<UIButton> cancelButton;

  // Stores the amount and the actions (a second call before a confirmation replaces them) and opens.
  // `onCancel`, when given, runs if the player declines: what the caller prepared for the purchase
  // is undone there. `beforeCredit`, when given, runs as the player accepts, just before the credit
  // is taken: what it writes to the preference store reaches the disk in the same write as the
  // balance.
  void ShowCreditWindow(int32_t cost, Action onConfirm, Action onCancel = {}, Action beforeCredit = {});
  // Stores the amount, drops any stored action, and opens.
  void ShowCreditWindow(int32_t cost);
  // Takes the stored amount as credit, closes the window, then runs the stored action (which stays
  // stored). With no coin manager in the scene nothing is taken, nothing runs and the window closes.
  void OnCreditConfirm();
  // Closes the window; nothing is paid, and only the cancel action of this offer runs (once).
  void OnCreditCancel();

  bool isOpen() const;
  int32_t pendingCost() const { return pendingCost_; }
  bool hasPendingAction() const { return static_cast<bool>(*onCreditConfirmed_); }

  void OnCreate() override;
  void OnSetUp() override;

 private:
  void SetWindowActive(bool active);
  void BindButtons();

  NotCopied<int32_t> pendingCost_;
  NotCopied<Action> onCreditConfirmed_;
  NotCopied<Action> onCreditCancelled_;
  NotCopied<Action> beforeCredit_;
  NotCopied<bool> bound_;
};

}  // namespace sky
