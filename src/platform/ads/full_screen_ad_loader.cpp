#include "platform/ads/full_screen_ad_loader.h"

#include "platform/ads/ad_network.h"
#include "platform/ads/mobile_ads.h"

namespace sky {
namespace {

template <class Ad>
AdFormat FormatOf();
template <>
AdFormat FormatOf<InterstitialAd>() {
  return AdFormat::Interstitial;
}
template <>
AdFormat FormatOf<RewardedAd>() {
  return AdFormat::Rewarded;
}

}  // namespace

template <class Ad>
FullScreenAdLoader<Ad>::FullScreenAdLoader(MobileAds& sdk) : network_(sdk.networkLink()) {}

template <class Ad>
FullScreenAdLoader<Ad>::~FullScreenAdLoader() {
  *alive_ = false;
}

template <class Ad>
void FullScreenAdLoader<Ad>::Load(const AdRequestConfiguration& configuration) {
  auto network = network_.lock();
  if (!network || !*alive_) return;
  const AdFormat format = FormatOf<Ad>();
  // The outcome is settled when the request goes out, so the same seed gives the same answers
  // whatever the game does while it waits.
  const std::optional<AdError> error = network->DecideLoad(format, configuration.adUnitId);
  std::weak_ptr<AdNetwork> link = network_;
  std::shared_ptr<bool> alive = alive_;
  const std::string unit = configuration.adUnitId;
  network->Schedule(network->settings.For(format).latencySeconds, [this, alive, link, error, unit] {
    if (!*alive) return;  // the loader was destroyed: its answers go nowhere
    if (error) {
      onAdFailedToLoad.Raise(*error);
      return;
    }
    onAdLoaded.Raise(std::make_shared<Ad>(link, unit));
  });
}

template <class Ad>
void FullScreenAdLoader<Ad>::Destroy() {
  *alive_ = false;
  onAdLoaded.Clear();
  onAdFailedToLoad.Clear();
}

template class FullScreenAdLoader<InterstitialAd>;
template class FullScreenAdLoader<RewardedAd>;

}  // namespace sky
