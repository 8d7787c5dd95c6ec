#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ads/full_screen_placement.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/ads/full_screen_ad_loader.h"
#include "platform/core/not_copied.h"

namespace sky {

// The rewarded placement: keeps one rewarded ad loaded and shows it when the player asks for a
// rebuild in the result window; the reward runs the action the caller handed over with the request.
// A load that fails owes the player that reward: the next request without an ad gets it at once.
// Single and persistent.
class RewardedADS : public FullScreenPlacement<RewardedADS, RewardedAd> {
 public:
  // Made at creation; a copy starts without a loader, an ad or a reward of its own.
  NotCopied<std::shared_ptr<RewardedAdLoader>> rewardedAdLoader;
  NotCopied<std::shared_ptr<RewardedAd>> rewardedAd;  // loaded and ready, or null

  // With an ad loaded: shows it, and runs onReward when the player earns the reward. Without one,
  // after a failed load: runs onReward at once and asks for a new ad. Otherwise nothing.
  void ShowRewardedAd(std::function<void()> onReward);
  void DestroyRewardedAd();

  bool loaded() const { return *rewardedAd != nullptr; }
  // A failed load has granted a reward that no request has taken yet.
  bool rewardOwed() const { return rewardOwed_; }

  void HandleAdLoaded(std::shared_ptr<RewardedAd> ad);
  void HandleAdFailedToLoad(const AdError& error);
  void HandleAdShown();
  void HandleAdFailedToShow(const AdError& error);
  void HandleAdClicked();
  void HandleImpression();
  void HandleAdDismissed();
  void HandleRewarded(const AdReward& reward);

  void OnCreate() override;

 private:
  friend class FullScreenPlacement<RewardedADS, RewardedAd>;
  std::shared_ptr<RewardedAdLoader>& LoaderField() { return *rewardedAdLoader; }
  std::shared_ptr<RewardedAd>& AdField() { return *rewardedAd; }
  const std::string& AdUnitId();
  static FullScreenHandlers<RewardedADS, RewardedAd> Handlers();

  // The action of the ad on show, handed over by ShowRewardedAd.
  NotCopied<std::function<void()>> onReward_;
  NotCopied<bool> rewardOwed_;
};

}  // namespace sky
