#pragma once

namespace sky {

class StateDump;

// The "ads" dump member: interstitialLoaded and rewardedLoaded (the placement holds an ad ready to
// show), bannerShown, overlay (null, "interstitial" or "rewarded": the full-screen ad on the screen),
// and interstitialsShown and rewardedShown (full-screen ads that went on the screen since start-up).
class AdsDumpMembers {
 public:
  static void Add(StateDump& dump);
};

}  // namespace sky
