#pragma once

#include <memory>

#include "platform/ads/ad_types.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/ads/full_screen_ad_loader.h"
#include "platform/core/component.h"
#include "platform/core/single_instance.h"

namespace sky {

// The interstitial placement: keeps one interstitial loaded, shows it when asked, and loads the next
// one after each showing. Single and persistent. Callers go through Instance() and never learn
// whether an ad was shown.
class InterstitialAds : public ComponentOf<InterstitialAds>, public SingleInstance<InterstitialAds> {
 public:
  InterstitialAds() = default;
  // A copy starts without a loader or an ad of its own: those belong to the original.
  InterstitialAds(const InterstitialAds& other);

  std::shared_ptr<InterstitialAdLoader> interstitialAdLoader;
  std::shared_ptr<InterstitialAd> interstitial;  // loaded and ready, or null

  // Shows the loaded interstitial, if there is one; otherwise nothing.
  void Show();
  void DestroyInterstitial();

  bool loaded() const { return interstitial != nullptr; }

  void HandleInterstitialLoaded(std::shared_ptr<InterstitialAd> ad);
  void HandleInterstitialFailedToLoad(const AdError& error);
  void HandleInterstitialShown();
  void HandleInterstitialFailedToShow(const AdError& error);
  void HandleAdClicked();
  void HandleImpression();
  void HandleInterstitialDismissed();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void SetupLoader();
  void RequestInterstitial();
};

}  // namespace sky
