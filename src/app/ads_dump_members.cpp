/*
 * Registers a function under the "ads" key that reads the ads SDK and the two full-screen
 * placements into JSON, giving false, 0 or null where one of them does not exist.
 */
#include "app/ads_dump_members.h"

#include <nlohmann/json.hpp>

#include "ads/interstitial_ads.h"
#include "ads/rewarded_ads.h"
#include "app/state_dump.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/world.h"

namespace sky {
namespace {

nlohmann::json Ads(World& world) {
  const MobileAds* sdk = world.FindSystem<MobileAds>();
  const InterstitialAds* interstitial = InterstitialAds::Instance();
  const RewardedADS* rewarded = RewardedADS::Instance();
  nlohmann::json overlay = nullptr;
  // overlay() is tested before it is dereferenced; with no full-screen ad up, the key stays null.
  if (sdk && sdk->overlay()) overlay = AdFormatName(*sdk->overlay());
  return {
      {"interstitialLoaded", interstitial && interstitial->loaded()},
      {"rewardedLoaded", rewarded && rewarded->loaded()},
      {"bannerShown", sdk && sdk->bannerShown()},
      {"overlay", overlay},
      {"interstitialsShown", sdk ? sdk->interstitialsShown() : 0},
      {"rewardedShown", sdk ? sdk->rewardedShown() : 0},
  };
}

}  // namespace

void AdsDumpMembers::Add(StateDump& dump) {
  dump.Set("ads", Ads);
}

}  // namespace sky
