#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_network_settings.h"
#include "platform/ads/ad_types.h"
#include "platform/core/ref.h"
#include "platform/ui/rect.h"

namespace sky {

class BannerView;
class FullScreenAd;
class Entity;
class UIText;
class World;

// The simulated ads network behind MobileAds (internal to platform/ads): the queue of events due at
// real times, the chance of fills and failures, and the screen elements of shown ads. The ads and
// loaders hold it weakly, so one that outlives the world simply stops hearing from it.
class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
 public:
  explicit AdNetwork(World& world);
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  World& world() const { return world_; }
  AdNetworkSettings settings;
  bool ageRestrictedUser = false;
  // Screen pixels per dp now: the setting, or the screen's own when it is "auto".
  float pixelsPerDp() const;

  // Runs `event` at the first frame beginning at or after `delaySeconds` of real time from now.
  void Schedule(double delaySeconds, std::function<void()> event);
  // Delivers the events that are due, in the order they fall due (ties in scheduling order).
  void DeliverDue();
  size_t pendingEvents() const { return queue_.size(); }
  double now() const;

  // The outcome of a load of this format for this ad unit: nullopt for an ad, else the error.
  std::optional<AdError> DecideLoad(AdFormat format, const std::string& adUnitId, bool bannerSizeOk = true);
  // True with probability `rate` (no draw for 0 or 1).
  bool Chance(float rate);

  // Full-screen ads.
  // True when the ad went on the screen; otherwise its failed-to-show event follows.
  bool ShowFullScreen(FullScreenAd& ad);
  void RemoveFullScreen(const FullScreenAd& ad);  // a destroyed ad leaves the screen silently
  bool CloseOverlay();
  std::optional<AdFormat> overlay() const;

  // Banners.
  void ShowBanner(BannerView& banner);
  void HideBanner(const BannerView& banner);
  bool BannerShown(const BannerView& banner) const;
  bool AnyBannerShown() const;
  Rect BannerRect(const BannerView& banner) const;
  // Keeps the shown banner's element on its place in pixels (the window may have been resized).
  void UpdateBannerLayout();
  // Counts the rewarded ad's watch time down on the overlay.
  void UpdateOverlayText();

  int32_t interstitialsShown = 0;
  int32_t rewardedShown = 0;
  int32_t bannersShown = 0;

 private:
  struct Pending {
    double due;
    uint64_t order;
    std::function<void()> event;
  };
  struct Showing {
    std::weak_ptr<FullScreenAd> ad;
    AdFormat format;
    double shownAt;
    bool rewardDue;
  };

  void BuildOverlay(AdFormat format);
  void DropOverlay();
  void Dismiss();
  Rect BannerRectFor(const BannerView& banner) const;

  World& world_;
  std::vector<Pending> queue_;
  uint64_t nextOrder_ = 0;

  std::optional<Showing> showing_;
  Ref<Entity> overlayCanvas_;
  Ref<Entity> overlay_;
  Ref<UIText> overlayText_;

  std::weak_ptr<BannerView> banner_;
  Ref<Entity> bannerObject_;  // its canvas
  Ref<Entity> bannerElement_;
};

}  // namespace sky
