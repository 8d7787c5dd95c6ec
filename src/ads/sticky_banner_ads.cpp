#include "ads/sticky_banner_ads.h"

#include "ads/ad_unit_settings.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/ui/safe_area.h"

namespace sky {
namespace {

StickyBannerADS* Live(const Ref<StickyBannerADS>& self) {
  StickyBannerADS* p = self.get();
  return p && !p->entity().destroyed() ? p : nullptr;
}

}  // namespace

void StickyBannerADS::OnSetUp() {
  RequestBanner();
}

void StickyBannerADS::RequestBanner() {
  MobileAds& sdk = world().System<MobileAds>();
  // The game's one age-restriction setting, made before every banner request.
  sdk.SetAgeRestrictedUser(true);
  const int32_t width = GetScreenWidthDp();
  const AdSize size = sdk.StickyBannerSize(width);
  banner = BannerView::Create(sdk, world().System<AdUnitSettings>().bannerUnitId, size, AdPosition::Bottom);

  Ref<StickyBannerADS> self(this);
  banner->onAdLoaded.Subscribe([self] {
    if (StickyBannerADS* p = Live(self)) p->HandleAdLoaded();
  });
  banner->onAdFailedToLoad.Subscribe([self](const AdError& error) {
    if (StickyBannerADS* p = Live(self)) p->HandleAdFailedToLoad(error);
  });
  banner->onAdReturnedToApplication.Subscribe([self] {
    if (StickyBannerADS* p = Live(self)) p->HandleReturnedToApplication();
  });
  banner->onAdLeftApplication.Subscribe([self] {
    if (StickyBannerADS* p = Live(self)) p->HandleLeftApplication();
  });
  banner->onAdClicked.Subscribe([self] {
    if (StickyBannerADS* p = Live(self)) p->HandleAdClicked();
  });
  banner->onAdImpression.Subscribe([self] {
    if (StickyBannerADS* p = Live(self)) p->HandleImpression();
  });
  banner->LoadAd(CreateAdRequest());
}

int32_t StickyBannerADS::GetScreenWidthDp() const {
  // The safe area's width, fraction dropped, then the SDK's own pixel-to-dp conversion.
  const int32_t pixels = Numbers::TruncToInt(world().System<SafeArea>().rect().size.x);
  return world().System<MobileAds>().PixelsToDp(pixels);
}

AdRequest StickyBannerADS::CreateAdRequest() const {
  return AdRequest{};
}

void StickyBannerADS::HandleAdLoaded() {
  if (banner) banner->Show();
}

// A failed banner is not retried: this scene goes without one.
void StickyBannerADS::HandleAdFailedToLoad(const AdError& /*error*/) {}
void StickyBannerADS::HandleLeftApplication() {}
void StickyBannerADS::HandleReturnedToApplication() {}
void StickyBannerADS::HandleAdClicked() {}
void StickyBannerADS::HandleImpression() {}

}  // namespace sky
