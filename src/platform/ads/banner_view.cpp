/*
 * Runs a banner's life from load to destruction, leaving the drawing and the timing to the ad
 * network. LoadAd() settles the outcome at once and schedules its delivery; a good answer sets
 * loaded_, which Show() requires. The network is held weakly, so once it is gone the calls do
 * nothing and the queries report an unshown banner.
 */
#include "platform/ads/banner_view.h"

#include "platform/ads/ad_network.h"
#include "platform/ads/mobile_ads.h"

namespace sky {

std::shared_ptr<BannerView> BannerView::Create(MobileAds& sdk, std::string adUnitId, AdSize size,
                                               AdPosition position) {
  return std::make_shared<BannerView>(sdk.networkLink(), std::move(adUnitId), size, position);
}

BannerView::BannerView(std::weak_ptr<AdNetwork> network, std::string adUnitId, AdSize size,
                       AdPosition position)
    : network_(std::move(network)), adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest& /*request*/) {
  auto network = network_.lock();
  if (!network || destroyed_) return;
  loading_ = true;
  const bool sizeOk = size_.width > 0 && size_.height > 0;
  const std::optional<AdError> error = network->DecideLoad(AdFormat::Banner, adUnitId_, sizeOk);
  // A weak reference, so a waiting answer does not keep alive a banner the game has dropped.
  std::weak_ptr<BannerView> self = weak_from_this();
  network->Schedule(network->settings.banner.latencySeconds, [self, error] {
    auto banner = self.lock();
    // Destroy() may have come while the answer waited; going on would mark the banner loaded
    // again.
    if (!banner || banner->destroyed_) return;
    banner->loading_ = false;
    // A failure leaves loaded_ alone, so a banner that loaded earlier can still be shown.
    if (error) {
      banner->onAdFailedToLoad.Raise(*error);
      return;
    }
    banner->loaded_ = true;
    banner->onAdLoaded.Raise();
  });
}

void BannerView::Show() {
  if (destroyed_ || !loaded_) return;
  if (auto network = network_.lock()) network->ShowBanner(*this);
}

void BannerView::Hide() {
  if (auto network = network_.lock()) network->HideBanner(*this);
}

void BannerView::Destroy() {
  if (destroyed_) return;
  Hide();
  destroyed_ = true;
  loaded_ = false;
  onAdLoaded.Clear();
  onAdFailedToLoad.Clear();
  onAdClicked.Clear();
  onAdImpression.Clear();
  onAdLeftApplication.Clear();
  onAdReturnedToApplication.Clear();
}

bool BannerView::shown() const {
  auto network = network_.lock();
  return network && network->BannerShown(*this);
}

Rect BannerView::screenRect() const {
  auto network = network_.lock();
  return network ? network->BannerRect(*this) : Rect{};
}

}  // namespace sky
