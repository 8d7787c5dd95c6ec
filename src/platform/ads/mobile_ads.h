#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ads/ad_network_settings.h"
#include "platform/ads/ad_types.h"
#include "platform/core/world_system.h"

namespace sky {

class AdNetwork;

// The advertising SDK as the game sees it: world.System<MobileAds>(). It holds the SDK-wide
// settings (the age restriction, the screen density) and runs the simulated ads network behind the
// loaders, ads and banners of platform/ads: answers come after the configured latency, with the
// configured fill and failure rates, and every event is delivered on the main thread at the
// beginning of a frame, never inside the call that caused it. Chance comes from the world's seeded
// generator, drawn only when a rate is strictly between 0 and 1, so a network that always fills
// leaves the game's random sequence as it was.
//
// A full-screen ad on screen is the UI element "AdOverlay" (with "AdCloseButton") on a canvas above
// every other; it survives scene loads. The close button or the back key closes it.
class MobileAds : public WorldSystem {
 public:
  static constexpr int kBannerSortingOrder = 9000;
  static constexpr int kOverlaySortingOrder = 10000;

  explicit MobileAds(World& world);
  ~MobileAds() override;

  // The user is to be treated as under the age of consent (restricted ads only).
  void SetAgeRestrictedUser(bool restricted);
  bool ageRestrictedUser() const;

  // Whole screen pixels to whole density-independent pixels (nearest, halves to even).
  int32_t PixelsToDp(int32_t pixels) const;
  int32_t DpToPixels(int32_t dp) const;
  // The density these use: the "density" setting, or the screen's own (3 on a 1080 x 1920 screen).
  float pixelsPerDp() const;
  // The sticky (anchored) banner size for a width in dp: that width, and a height of 15% of it held
  // between 50 and 90 dp, but never more than a tenth of the screen's height (a landscape or
  // tablet screen keeps most of its height for the game; there the banner may be lower than 50 dp).
  // A width below 1 gives an empty size, which loads as an invalid request.
  AdSize StickyBannerSize(int32_t widthDp) const;
  static constexpr double kMaxBannerShareOfHeight = 0.10;

  AdNetworkSettings& settings();
  const AdNetworkSettings& settings() const;
  // One KEY=VALUE setting of the simulated network (see AdNetworkSettings).
  bool Configure(std::string_view key, std::string_view value, std::string* why);

  // What the screen shows.
  std::optional<AdFormat> overlay() const;
  // The player closes the full-screen ad on screen; false when there is none.
  bool CloseOverlay();
  bool bannerShown() const;
  int32_t interstitialsShown() const;
  int32_t rewardedShown() const;
  int32_t bannersShown() const;
  // Events waiting for their frame.
  size_t pendingEvents() const;

  void OnFrameBegin() override;

  AdNetwork& network() { return *network_; }
  std::weak_ptr<AdNetwork> networkLink() const { return network_; }

 private:
  std::shared_ptr<AdNetwork> network_;
};

}  // namespace sky
