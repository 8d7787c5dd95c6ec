#pragma once

#include <string>
#include <string_view>

#include "platform/ads/ad_types.h"

namespace sky {

// How the simulated network answers the requests of one format.
struct AdFormatSettings {
  float fillRate = 1.0f;         // chance that a load that reached the network brings an ad
  float loadFailureRate = 0.0f;  // chance that a load never reaches it (network error)
  float showFailureRate = 0.0f;  // chance that a full-screen ad fails as it is shown
  double latencySeconds = 0.5;   // real seconds from a load to its answer
};

// The simulated network's settings. Changing them affects the requests made afterwards.
//
// As KEY=VALUE (command line --ads, the ads config file, the script's `ads` command):
//   fill, fail, showFail, latency    every format at once
//   banner.fill, interstitial.latency, rewarded.showFail, ...   one format
//   watch      seconds a rewarded ad must be watched before it pays out
//   density    screen pixels per density-independent pixel, or "auto"
// Rates are 0 to 1, times 0 to a day, density above 0 and at most 16.
struct AdNetworkSettings {
  static constexpr double kMaxSeconds = 86400.0;
  static constexpr float kMaxDensity = 16.0f;

  AdFormatSettings banner;
  AdFormatSettings interstitial;
  AdFormatSettings rewarded;
  double rewardedWatchSeconds = 5.0;
  // 0 ("auto"): from the screen, as the game's UI sees it: 3 pixels a dp on the 1080 x 1920
  // reference screen (a 360 dp wide phone), scaled with the canvas.
  float pixelsPerDp = 0.0f;

  AdFormatSettings& For(AdFormat format);
  const AdFormatSettings& For(AdFormat format) const;

  // Applies one setting; an unknown key or a bad value changes nothing and says why.
  bool Apply(std::string_view key, std::string_view value, std::string* why);
};

}  // namespace sky
