/*
 * Passes a loaded ad's show and destroy requests to the network, which decides whether it may
 * appear. A successful Show() marks the ad used, and Destroy() is final.
 */
#include "platform/ads/full_screen_ad.h"

#include "platform/ads/ad_network.h"

namespace sky {

FullScreenAd::FullScreenAd(std::weak_ptr<AdNetwork> network, AdFormat format, std::string adUnitId)
    : network_(std::move(network)), format_(format), adUnitId_(std::move(adUnitId)) {}

FullScreenAd::~FullScreenAd() = default;

void FullScreenAd::Show() {
  if (destroyed_) return;
  auto network = network_.lock();
  if (!network) return;
  // A second Show() of the same ad is refused by the network (failed-to-show), not shown again.
  if (network->ShowFullScreen(*this)) used_ = true;
}

void FullScreenAd::Destroy() {
  if (destroyed_) return;
  // Set before the calls below, so a Show() or Destroy() reached from them returns at once.
  destroyed_ = true;
  if (auto network = network_.lock()) network->RemoveFullScreen(*this);
  ClearEvents();
}

void FullScreenAd::ClearEvents() {
  onAdClicked.Clear();
  onAdShown.Clear();
  onAdFailedToShow.Clear();
  onAdImpression.Clear();
  onAdDismissed.Clear();
}

InterstitialAd::InterstitialAd(std::weak_ptr<AdNetwork> network, std::string adUnitId)
    : FullScreenAd(std::move(network), AdFormat::Interstitial, std::move(adUnitId)) {}

RewardedAd::RewardedAd(std::weak_ptr<AdNetwork> network, std::string adUnitId)
    : FullScreenAd(std::move(network), AdFormat::Rewarded, std::move(adUnitId)) {}

// Destroy() gets here through the virtual call, so the reward handlers are dropped along with the
// base's events.
void RewardedAd::ClearEvents() {
  FullScreenAd::ClearEvents();
  onUserEarnedReward.Clear();
}

}  // namespace sky
