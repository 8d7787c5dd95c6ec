#include "ads/rewarded_ads.h"

#include <utility>

#include "ads/ad_unit_settings.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace sky {
namespace {

// The placement behind a listener, while its object lives: a placement that is going gets no events.
RewardedADS* Live(const Ref<RewardedADS>& self) {
  RewardedADS* p = self.get();
  return p && !p->entity().destroyed() ? p : nullptr;
}

}  // namespace

RewardedADS::RewardedADS(const RewardedADS& other)
    : ComponentOf<RewardedADS>(other), SingleInstance<RewardedADS>() {}

void RewardedADS::OnCreate() {
  // Every new placement asks for an ad before it learns whether it stays.
  SetupLoader();
  RequestRewardedAd();
  if (!ClaimInstance(*this, /*persistent=*/true)) {
    // The newcomer's request is cancelled, so it never hears back once its object is gone.
    rewardedAdLoader->Destroy();
  }
}

void RewardedADS::OnDestroy() {
  if (rewardedAdLoader) rewardedAdLoader->Destroy();
  DestroyRewardedAd();
}

void RewardedADS::SetupLoader() {
  rewardedAdLoader = std::make_shared<RewardedAdLoader>(world().System<MobileAds>());
  Ref<RewardedADS> self(this);
  rewardedAdLoader->onAdLoaded.Subscribe([self](std::shared_ptr<RewardedAd> ad) {
    if (RewardedADS* p = Live(self)) p->HandleAdLoaded(std::move(ad));
  });
  rewardedAdLoader->onAdFailedToLoad.Subscribe([self](const AdError& error) {
    if (RewardedADS* p = Live(self)) p->HandleAdFailedToLoad(error);
  });
}

void RewardedADS::RequestRewardedAd() {
  if (!rewardedAdLoader) return;
  rewardedAdLoader->Load(AdRequestConfiguration::ForAdUnit(world().System<AdUnitSettings>().rewardedUnitId));
}

void RewardedADS::ShowRewardedAd(std::function<void()> onReward) {
  if (!rewardedAd) return;
  onReward_ = std::move(onReward);
  rewardedAd->Show();
}

void RewardedADS::DestroyRewardedAd() {
  if (!rewardedAd) return;
  rewardedAd->Destroy();
  rewardedAd.reset();
}

void RewardedADS::HandleAdLoaded(std::shared_ptr<RewardedAd> ad) {
  if (!ad) return;
  // One ad is held at a time; an earlier one (never expected) is released rather than leaked.
  if (rewardedAd && rewardedAd != ad) DestroyRewardedAd();
  rewardedAd = std::move(ad);
  Ref<RewardedADS> self(this);
  rewardedAd->onAdClicked.Subscribe([self] {
    if (RewardedADS* p = Live(self)) p->HandleAdClicked();
  });
  rewardedAd->onAdShown.Subscribe([self] {
    if (RewardedADS* p = Live(self)) p->HandleAdShown();
  });
  rewardedAd->onAdFailedToShow.Subscribe([self](const AdError& error) {
    if (RewardedADS* p = Live(self)) p->HandleAdFailedToShow(error);
  });
  rewardedAd->onAdImpression.Subscribe([self] {
    if (RewardedADS* p = Live(self)) p->HandleImpression();
  });
  rewardedAd->onAdDismissed.Subscribe([self] {
    if (RewardedADS* p = Live(self)) p->HandleAdDismissed();
  });
  rewardedAd->onUserEarnedReward.Subscribe([self](const AdReward& reward) {
    if (RewardedADS* p = Live(self)) p->HandleRewarded(reward);
  });
}

void RewardedADS::HandleRewarded(const AdReward& /*reward*/) {
  if (onReward_) onReward_();
}

void RewardedADS::HandleAdFailedToLoad(const AdError& /*error*/) {
  // A failed load grants the rebuild as the reward would; it is not retried. The rebuild waits for
  // the per-frame step of this same frame: in the first frame of a freshly loaded construction scene
  // the answer comes before the scene's set-up steps, and a restart then would hang a block before
  // the controller has prepared the construction, leaving a stray block under the drone.
  rebuildDue_ = true;
}

void RewardedADS::OnUpdate() {
  if (!rebuildDue_) return;
  rebuildDue_ = false;
  // Outside a construction scene there is no window and no tower to rebuild: nothing happens.
  if (rewardWithoutAd) rewardWithoutAd();
}

void RewardedADS::HandleAdDismissed() {
  DestroyRewardedAd();
  RequestRewardedAd();
}

void RewardedADS::HandleAdFailedToShow(const AdError& /*error*/) {
  DestroyRewardedAd();
  RequestRewardedAd();
}

void RewardedADS::HandleAdClicked() {}
void RewardedADS::HandleAdShown() {}
void RewardedADS::HandleImpression() {}

}  // namespace sky
