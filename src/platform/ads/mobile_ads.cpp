/*
 * Forwards the game's advertising calls to one AdNetwork, which holds the settings, counters and
 * pending events. What is worked out here is the conversion between pixels and dp and the sticky
 * banner's size. OnFrameBegin() drives the network once a frame.
 */
#include "platform/ads/mobile_ads.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ad_network.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"

namespace sky {

// Owned as a shared_ptr so that networkLink() can hand out weak links, which expire with the
// network.
MobileAds::MobileAds(World& world) : WorldSystem(world), network_(std::make_shared<AdNetwork>(world)) {}

MobileAds::~MobileAds() = default;

void MobileAds::SetAgeRestrictedUser(bool restricted) {
  network_->ageRestrictedUser = restricted;
}

bool MobileAds::ageRestrictedUser() const {
  return network_->ageRestrictedUser;
}

int32_t MobileAds::PixelsToDp(int32_t pixels) const {
  // At 3 pixels per dp, 100 pixels are 33.33 and give 33 dp.
  return Numbers::RoundToInt(static_cast<double>(pixels) / static_cast<double>(network_->pixelsPerDp()));
}

int32_t MobileAds::DpToPixels(int32_t dp) const {
  return Numbers::RoundToInt(static_cast<double>(dp) * static_cast<double>(network_->pixelsPerDp()));
}

AdSize MobileAds::StickyBannerSize(int32_t widthDp) const {
  if (widthDp < 1) return AdSize{};
  // 360 dp gives 54, 320 dp gives 48 and is raised to 50, 700 dp gives 105 and is cut to 90.
  const int32_t height = std::clamp(Numbers::RoundToInt(static_cast<double>(widthDp) * 0.15), 50, 90);
  // Whole dp that fit in a tenth of the screen's pixels, at least one.
  const double screenHeight = static_cast<double>(world().screenSize().y);
  // At 3 pixels per dp, a height of 1920 allows 64 dp and a height of 1080 only 36, which then
  // overrides the minimum of 50.
  const double cap = std::floor(screenHeight * kMaxBannerShareOfHeight / static_cast<double>(pixelsPerDp()));
  // Clamped before the cast, as converting an infinite, NaN or too large double to an integer is
  // undefined; without a finite cap the 90 dp limit stands.
  const int32_t most = std::isfinite(cap) ? static_cast<int32_t>(std::clamp(cap, 1.0, 90.0)) : 90;
  return AdSize{widthDp, std::min(height, most)};
}

float MobileAds::pixelsPerDp() const {
  return network_->pixelsPerDp();
}

AdNetworkSettings& MobileAds::settings() {
  return network_->settings;
}

const AdNetworkSettings& MobileAds::settings() const {
  return network_->settings;
}

bool MobileAds::Configure(std::string_view key, std::string_view value, std::string* why) {
  return network_->settings.Apply(key, value, why);
}

std::optional<AdFormat> MobileAds::overlay() const {
  return network_->overlay();
}

bool MobileAds::CloseOverlay() {
  return network_->CloseOverlay();
}

bool MobileAds::bannerShown() const {
  return network_->AnyBannerShown();
}

int32_t MobileAds::interstitialsShown() const {
  return network_->interstitialsShown;
}

int32_t MobileAds::rewardedShown() const {
  return network_->rewardedShown;
}

int32_t MobileAds::bannersShown() const {
  return network_->bannersShown;
}

size_t MobileAds::pendingEvents() const {
  return network_->pendingEvents();
}

void MobileAds::OnFrameBegin() {
  // Delivery goes first, so the text and layout updates work on what the event handlers have just
  // changed.
  network_->DeliverDue();
  network_->UpdateOverlayText();
  network_->UpdateBannerLayout();
}

}  // namespace sky
