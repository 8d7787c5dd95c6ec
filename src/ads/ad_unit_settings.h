#pragma once

#include <string>
#include <string_view>

#include "platform/core/world_system.h"

namespace sky {

// The publisher's ad unit ids, one per placement: configuration, not code. The defaults are the
// game's own units; `--ads bannerUnit=ID` (and the config file, and the script's `ads`) replace them
// for the requests made afterwards. world.System<AdUnitSettings>().
class AdUnitSettings : public WorldSystem {
 public:
  static constexpr std::string_view kDefaultBannerUnit = "skylift-banner-bottom";
  static constexpr std::string_view kDefaultInterstitialUnit = "skylift-interstitial-construction";
  static constexpr std::string_view kDefaultRewardedUnit = "skylift-rewarded-rebuild";

  explicit AdUnitSettings(World& world) : WorldSystem(world) {}

  std::string bannerUnitId{kDefaultBannerUnit};
  std::string interstitialUnitId{kDefaultInterstitialUnit};
  std::string rewardedUnitId{kDefaultRewardedUnit};

  // True when `key` names one of the ids ("bannerUnit", "interstitialUnit", "rewardedUnit").
  static bool IsUnitKey(std::string_view key);
  // Sets one id; false with `why` for another key.
  bool Apply(std::string_view key, std::string_view value, std::string* why);
};

}  // namespace sky
