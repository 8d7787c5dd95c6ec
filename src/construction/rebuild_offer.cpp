#include "construction/rebuild_offer.h"

#include "ads/rewarded_ads.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace sky {

void RebuildOffer::OnFrame() {
  const RewardedADS* placement = RewardedADS::Instance();
  const bool loaded = placement && placement->loaded();
  const bool owed = placement && placement->rewardOwed();
  if (UIButton* button = rebuildButton.get(); button && button->interactable() != (loaded || owed))
    button->SetInteractable(loaded || owed);
  if (UIText* text = caption.get()) {
    const char* wanted = loaded ? kWithAdCaption : owed ? kOwedCaption : kNoAdCaption;
    if (text->text() != wanted) text->SetText(wanted);
  }
}

}  // namespace sky
