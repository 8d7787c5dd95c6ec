#pragma once

// The real game, headless, for the ads tests: the scene tests' game launched with the given ads
// settings (as --ads would give them), and one frame stepped so that every set-up step has run, as
// before a script.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "scenes/scene_test_game.h"

namespace sky::testing {

class AdsTestGame : public SceneTestGame {
 public:
  AdsTestGame(std::vector<AdsSetting> ads, std::optional<ConstructRequest> construct, uint64_t seed = 7)
      : SceneTestGame(seed, construct, std::move(ads)) {
    if (started()) Step();
  }

  nlohmann::json Ads() { return State()["ads"]; }
};

}  // namespace sky::testing
