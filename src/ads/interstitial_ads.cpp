#include "ads/interstitial_ads.h"

#include <utility>

#include "ads/ad_unit_settings.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace sky {
namespace {

// The placement behind a listener, while its object lives: a placement that is going gets no events.
InterstitialAds* Live(const Ref<InterstitialAds>& self) {
  InterstitialAds* p = self.get();
  return p && !p->entity().destroyed() ? p : nullptr;
}

}  // namespace

InterstitialAds::InterstitialAds(const InterstitialAds& other)
    : ComponentOf<InterstitialAds>(other), SingleInstance<InterstitialAds>() {}

void InterstitialAds::OnCreate() {
  ClaimInstance(*this, /*persistent=*/false);
  SetupLoader();
  RequestInterstitial();
  if (entity().destroyed()) {
    // A newcomer that lost to the live placement: its request is cancelled, so it never hears back.
    interstitialAdLoader->Destroy();
    return;
  }
  world().KeepAcrossScenes(entity());
}

void InterstitialAds::OnDestroy() {
  if (interstitialAdLoader) interstitialAdLoader->Destroy();
  DestroyInterstitial();
}

void InterstitialAds::SetupLoader() {
  interstitialAdLoader = std::make_shared<InterstitialAdLoader>(world().System<MobileAds>());
  Ref<InterstitialAds> self(this);
  interstitialAdLoader->onAdLoaded.Subscribe([self](std::shared_ptr<InterstitialAd> ad) {
    if (InterstitialAds* p = Live(self)) p->HandleInterstitialLoaded(std::move(ad));
  });
  interstitialAdLoader->onAdFailedToLoad.Subscribe([self](const AdError& error) {
    if (InterstitialAds* p = Live(self)) p->HandleInterstitialFailedToLoad(error);
  });
}

void InterstitialAds::RequestInterstitial() {
  if (!interstitialAdLoader) return;
  interstitialAdLoader->Load(
      AdRequestConfiguration::ForAdUnit(world().System<AdUnitSettings>().interstitialUnitId));
}

void InterstitialAds::Show() {
  if (interstitial) interstitial->Show();
}

void InterstitialAds::DestroyInterstitial() {
  if (!interstitial) return;
  interstitial->Destroy();
  interstitial.reset();
}

void InterstitialAds::HandleInterstitialLoaded(std::shared_ptr<InterstitialAd> ad) {
  if (!ad) return;
  // One ad is held at a time; an earlier one (never expected) is released rather than leaked.
  if (interstitial && interstitial != ad) DestroyInterstitial();
  interstitial = std::move(ad);
  Ref<InterstitialAds> self(this);
  interstitial->onAdClicked.Subscribe([self] {
    if (InterstitialAds* p = Live(self)) p->HandleAdClicked();
  });
  interstitial->onAdShown.Subscribe([self] {
    if (InterstitialAds* p = Live(self)) p->HandleInterstitialShown();
  });
  interstitial->onAdFailedToShow.Subscribe([self](const AdError& error) {
    if (InterstitialAds* p = Live(self)) p->HandleInterstitialFailedToShow(error);
  });
  interstitial->onAdImpression.Subscribe([self] {
    if (InterstitialAds* p = Live(self)) p->HandleImpression();
  });
  interstitial->onAdDismissed.Subscribe([self] {
    if (InterstitialAds* p = Live(self)) p->HandleInterstitialDismissed();
  });
}

void InterstitialAds::HandleInterstitialDismissed() {
  DestroyInterstitial();
  RequestInterstitial();
}

void InterstitialAds::HandleInterstitialFailedToShow(const AdError& /*error*/) {
  DestroyInterstitial();
  RequestInterstitial();
}

// A failed load is not retried: the placement stays empty until the game starts again.
void InterstitialAds::HandleInterstitialFailedToLoad(const AdError& /*error*/) {}
void InterstitialAds::HandleInterstitialShown() {}
void InterstitialAds::HandleAdClicked() {}
void InterstitialAds::HandleImpression() {}

}  // namespace sky
