#include "ads/interstitial_ads.h"

#include <utility>

#include "ads/ad_unit_settings.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace sky {

FullScreenHandlers<InterstitialAds, InterstitialAd> InterstitialAds::Handlers() {
  return {&InterstitialAds::HandleInterstitialLoaded,
          &InterstitialAds::HandleInterstitialFailedToLoad,
          &InterstitialAds::HandleAdClicked,
          &InterstitialAds::HandleInterstitialShown,
          &InterstitialAds::HandleInterstitialFailedToShow,
          &InterstitialAds::HandleImpression,
          &InterstitialAds::HandleInterstitialDismissed};
}

const std::string& InterstitialAds::AdUnitId() {
  return world().System<AdUnitSettings>().interstitialUnitId;
}

void InterstitialAds::OnCreate() {
  ClaimInstance(*this, /*persistent=*/false);
  SetupLoader();
  Request();
  if (entity().destroyed()) {
    // A newcomer that lost to the live placement hears nothing back.
    CancelRequest();
    return;
  }
  world().KeepAcrossScenes(entity());
}

void InterstitialAds::Show() {
  ShowLoaded();
}

void InterstitialAds::DestroyInterstitial() {
  DestroyLoaded();
}

void InterstitialAds::HandleInterstitialLoaded(std::shared_ptr<InterstitialAd> ad) {
  KeepLoaded(std::move(ad));
}

void InterstitialAds::HandleInterstitialDismissed() {
  ReplaceLoaded();
}

void InterstitialAds::HandleInterstitialFailedToShow(const AdError& /*error*/) {
  ReplaceLoaded();
}

// A failed load is not retried: the placement stays empty until the game starts again.
void InterstitialAds::HandleInterstitialFailedToLoad(const AdError& /*error*/) {}
void InterstitialAds::HandleInterstitialShown() {}
void InterstitialAds::HandleAdClicked() {}
void InterstitialAds::HandleImpression() {}

}  // namespace sky
