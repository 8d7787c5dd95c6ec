#pragma once

#include <memory>

#include "platform/ads/ad_event.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/full_screen_ad.h"

namespace sky {

class AdNetwork;
class MobileAds;

// Loads full-screen ads of one format. Each Load() is answered once, between frames after the
// network's latency, by onAdLoaded (with the new ad) or onAdFailedToLoad. A destroyed loader (or
// one that is gone) gets no answers to its outstanding loads.
template <class Ad>
class FullScreenAdLoader {
 public:
  explicit FullScreenAdLoader(MobileAds& sdk);
  FullScreenAdLoader(const FullScreenAdLoader&) = delete;
  FullScreenAdLoader& operator=(const FullScreenAdLoader&) = delete;
  ~FullScreenAdLoader();

  AdEvent<std::shared_ptr<Ad>> onAdLoaded;
  AdEvent<AdError> onAdFailedToLoad;

  void Load(const AdRequestConfiguration& configuration);
  void Destroy();
  bool destroyed() const { return *alive_ == false; }

 private:
  std::weak_ptr<AdNetwork> network_;
  // Shared with the answers in flight, which check it before they reach the events.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

using InterstitialAdLoader = FullScreenAdLoader<InterstitialAd>;
using RewardedAdLoader = FullScreenAdLoader<RewardedAd>;

extern template class FullScreenAdLoader<InterstitialAd>;
extern template class FullScreenAdLoader<RewardedAd>;

}  // namespace sky
