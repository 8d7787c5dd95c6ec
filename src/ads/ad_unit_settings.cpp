#include "ads/ad_unit_settings.h"

#include "platform/core/log.h"

namespace sky {

bool AdUnitSettings::IsUnitKey(std::string_view key) {
  return key == "bannerUnit" || key == "interstitialUnit" || key == "rewardedUnit";
}

bool AdUnitSettings::Apply(std::string_view key, std::string_view value, std::string* why) {
  std::string* target = nullptr;
  if (key == "bannerUnit") target = &bannerUnitId;
  if (key == "interstitialUnit") target = &interstitialUnitId;
  if (key == "rewardedUnit") target = &rewardedUnitId;
  if (!target) {
    if (why) *why = Log::Quote(key) + " is no ad unit setting";
    return false;
  }
  // An empty id is kept as given: the network then refuses that placement's requests, which is how
  // a tester switches one placement off.
  *target = std::string(value);
  return true;
}

}  // namespace sky
