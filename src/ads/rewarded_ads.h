#pragma once

#include <functional>
#include <memory>

#include "platform/ads/ad_types.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/ads/full_screen_ad_loader.h"
#include "platform/core/component.h"
#include "platform/core/single_instance.h"

namespace sky {

// The rewarded placement: keeps one rewarded ad loaded and shows it when the player asks for a
// rebuild in the result window; the reward runs the action the caller handed over with the request.
// Single and persistent.
class RewardedADS : public ComponentOf<RewardedADS>, public SingleInstance<RewardedADS> {
 public:
  RewardedADS() = default;
  // A copy starts without a loader or an ad of its own: those belong to the original.
  RewardedADS(const RewardedADS& other);

  std::shared_ptr<RewardedAdLoader> rewardedAdLoader;
  std::shared_ptr<RewardedAd> rewardedAd;  // loaded and ready, or null

  // Shows the loaded rewarded ad, if there is one, and runs onReward when the player earns the reward;
  // otherwise nothing.
  void ShowRewardedAd(std::function<void()> onReward);
  // What a failed load grants: the construction scene's result window sets it to its rebuild.
  std::function<void()> rewardWithoutAd;
  void DestroyRewardedAd();

  bool loaded() const { return rewardedAd != nullptr; }

  void HandleAdLoaded(std::shared_ptr<RewardedAd> ad);
  void HandleAdFailedToLoad(const AdError& error);
  void HandleAdShown();
  void HandleAdFailedToShow(const AdError& error);
  void HandleAdClicked();
  void HandleImpression();
  void HandleAdDismissed();
  void HandleRewarded(const AdReward& reward);

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void SetupLoader();
  void RequestRewardedAd();
  // The action of the ad on show, handed over by ShowRewardedAd.
  std::function<void()> onReward_;
  // A failed load's reward, carried out in this frame's per-frame step.
  bool rebuildDue_ = false;
};

}  // namespace sky
