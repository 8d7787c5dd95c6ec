#pragma once

#include <memory>
#include <string>

#include "ads/full_screen_placement.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/ads/full_screen_ad_loader.h"
#include "platform/core/not_copied.h"

namespace sky {

// The interstitial placement: keeps one interstitial loaded, shows it when asked, and loads the next
// one after each showing. Single and persistent. Callers go through Instance() and never learn
// whether an ad was shown.
class InterstitialAds : public FullScreenPlacement<InterstitialAds, InterstitialAd> {
 public:
  // Made at creation; a copy starts without a loader or an ad of its own.
  NotCopied<std::shared_ptr<InterstitialAdLoader>> interstitialAdLoader;
  NotCopied<std::shared_ptr<InterstitialAd>> interstitial;  // loaded and ready, or null

  // Shows the loaded interstitial, if there is one; otherwise nothing.
  void Show();
  void DestroyInterstitial();

  bool loaded() const { return *interstitial != nullptr; }

  void HandleInterstitialLoaded(std::shared_ptr<InterstitialAd> ad);
  void HandleInterstitialFailedToLoad(const AdError& error);
  void HandleInterstitialShown();
  void HandleInterstitialFailedToShow(const AdError& error);
  void HandleAdClicked();
  void HandleImpression();
  void HandleInterstitialDismissed();

  void OnCreate() override;

 private:
  friend class FullScreenPlacement<InterstitialAds, InterstitialAd>;
  std::shared_ptr<InterstitialAdLoader>& LoaderField() { return *interstitialAdLoader; }
  std::shared_ptr<InterstitialAd>& AdField() { return *interstitial; }
  const std::string& AdUnitId();
  static FullScreenHandlers<InterstitialAds, InterstitialAd> Handlers();
};

}  // namespace sky
