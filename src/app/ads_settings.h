#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace sky {

struct ScriptServices;
class World;

// KEY=VALUE settings of the ads layer, from --ads, --ads-config and the script's `ads` command: the
// ad unit ids (AdUnitSettings: bannerUnit, interstitialUnit, rewardedUnit), the simulated network
// (AdNetworkSettings: fill, fail, showFail, latency, watch, density) and the screen's safe-area
// insets in pixels that the banner keeps out of (safeLeft, safeBottom, safeRight, safeTop).
class AdsSettings {
 public:
  // The settings a script has applied; they outlive a `restart`, since the network is not the game.
  using Kept = std::shared_ptr<std::vector<AdsSetting>>;

  // Applies all of them, or, when one is bad, none (false with `why`).
  static bool Apply(World& world, const std::vector<AdsSetting>& settings, std::string* why);

  // Whether all of them could be applied (on a world of their own, touching no game): the command
  // line refuses a bad one before the game starts.
  static bool Check(const std::vector<AdsSetting>& settings, std::string* why);

  // A new world: the command line's settings (checked before the game started; should one fail all
  // the same, it is an error line and is skipped), then the ones a script applied before a restart.
  static void Prepare(World& world, const std::vector<AdsSetting>& commandLine, const Kept& kept);

  // The script's `ads` command, remembering what it applied in `kept`.
  static void AddScriptServices(ScriptServices& services, const Kept& kept);
};

}  // namespace sky
