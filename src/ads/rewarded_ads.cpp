#include "ads/rewarded_ads.h"

#include <utility>

#include "ads/ad_unit_settings.h"
#include "platform/core/world.h"

namespace sky {

FullScreenHandlers<RewardedADS, RewardedAd> RewardedADS::Handlers() {
  return {&RewardedADS::HandleAdLoaded,   &RewardedADS::HandleAdFailedToLoad, &RewardedADS::HandleAdClicked,
          &RewardedADS::HandleAdShown,    &RewardedADS::HandleAdFailedToShow, &RewardedADS::HandleImpression,
          &RewardedADS::HandleAdDismissed};
}

const std::string& RewardedADS::AdUnitId() {
  return world().System<AdUnitSettings>().rewardedUnitId;
}

void RewardedADS::OnCreate() {
  // Every new placement asks for an ad before it learns whether it stays.
  SetupLoader();
  Request();
  if (!ClaimInstance(*this, /*persistent=*/true)) CancelRequest();
}

void RewardedADS::ShowRewardedAd(std::function<void()> onReward) {
  if (rewardedAd) {
    onReward_ = std::move(onReward);
    ShowLoaded();
    return;
  }
  if (!rewardOwed_) return;
  // The failed load's reward, given when the player asks for it, never by itself: a rebuild that
  // came whenever the network answered would wipe a tower in the middle of its stacking.
  rewardOwed_ = false;
  Request();
  if (onReward) onReward();
}

void RewardedADS::DestroyRewardedAd() {
  DestroyLoaded();
}

void RewardedADS::HandleAdLoaded(std::shared_ptr<RewardedAd> ad) {
  KeepLoaded(std::move(ad));
  if (rewardedAd) Subscribe(rewardedAd->onUserEarnedReward, &RewardedADS::HandleRewarded);
}

void RewardedADS::HandleRewarded(const AdReward& /*reward*/) {
  if (onReward_) (*onReward_)();
}

// A failed load is not retried by itself; it grants the reward to the player's next request.
void RewardedADS::HandleAdFailedToLoad(const AdError& /*error*/) {
  rewardOwed_ = true;
}

void RewardedADS::HandleAdDismissed() {
  onReward_ = nullptr;
  ReplaceLoaded();
}

void RewardedADS::HandleAdFailedToShow(const AdError& /*error*/) {
  onReward_ = nullptr;
  ReplaceLoaded();
}

void RewardedADS::HandleAdClicked() {}
void RewardedADS::HandleAdShown() {}
void RewardedADS::HandleImpression() {}

}  // namespace sky
