#pragma once

#include <cstdint>
#include <memory>

#include "platform/ads/ad_types.h"
#include "platform/ads/banner_view.h"
#include "platform/core/component.h"
#include "platform/core/not_copied.h"

namespace sky {

// A banner at the bottom of the screen, sized for the width of the screen's safe area: requested
// once before the first frame of each scene that carries this component, shown once it has loaded.
// Also the one place that gives the ads SDK its age-restriction setting.
class StickyBannerADS : public ComponentOf<StickyBannerADS> {
 public:
  // Requested at set-up; a copy requests its own.
  NotCopied<std::shared_ptr<BannerView>> banner;

  void HandleAdLoaded();
  void HandleAdFailedToLoad(const AdError& error);
  void HandleLeftApplication();
  void HandleReturnedToApplication();
  void HandleAdClicked();
  void HandleImpression();

  void OnSetUp() override;

 private:
  void RequestBanner();
  int32_t GetScreenWidthDp() const;
  AdRequest CreateAdRequest() const;
};

}  // namespace sky
