/*
 * Decides each frame whether the rebuild button can be pressed and what its caption says, from the
 * state of the rewarded ad and of the result window.
 */
#include "construction/rebuild_offer.h"

#include "ads/rewarded_ads.h"
#include "construction/completion_window_ui.h"
#include "construction/result_confirm_lock.h"
#include "construction/tower_manager.h"
#include "platform/core/entity.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace sky {

// Free only as a last resort: no ad is loaded, no reward is owed, and the open window shows a
// finished construction with no block standing. A null window gives false.
bool RebuildOffer::FreeRestart(const CompletionWindowUI* window) {
  const RewardedADS* placement = RewardedADS::Instance();
  const bool adOrOwed = placement && (placement->loaded() || placement->rewardOwed());
  // Only a construction under way has a tower to start again.
  return !adOrOwed && window && window->isOpen() && window->shownKind() == ResultKind::Finished &&
         TowerManager::Instance() && !ResultConfirmLock::AnyBlockStands();
}

void RebuildOffer::OnFrame() {
  const RewardedADS* placement = RewardedADS::Instance();
  const bool loaded = placement && placement->loaded();
  const bool owed = placement && placement->rewardOwed();
  // The window is looked up on this component's own entity, so both must sit together.
  const bool free = FreeRestart(entity().Get<CompletionWindowUI>());
  const bool open = loaded || owed || free;
  if (UIButton* button = rebuildButton.get(); button && button->interactable() != open)
    button->SetInteractable(open);
  if (UIText* text = caption.get()) {
    // The order matters when several hold: a loaded ad wins over an owed reward. The text is
    // written only when it differs.
    const std::string wanted = loaded ? kWithAdCaption
                               : owed ? kOwedCaption
                               : free ? kStartAgainCaption
                                      : kNoAdCaption;
    if (text->text() != wanted) text->SetText(wanted);
  }
}

}  // namespace sky
