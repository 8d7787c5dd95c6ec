#include "construction/life_icons.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "construction/construction_manager.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// A lit life and a lost one differ by their sign, not only by their colour.
TEST(LifeIcons, AHeartOnEachLifeLeftAndACrossOnEachLost) {
  SceneTestGame game(51, ConstructRequest{0, 8});
  game.Step();
  auto signs = [&game] {
    const nlohmann::json labels = game.State()["labels"];
    return std::vector<std::string>{labels[SceneNames::LifeSign(0)], labels[SceneNames::LifeSign(1)],
                                    labels[SceneNames::LifeSign(2)]};
  };
  EXPECT_EQ(signs(), (std::vector<std::string>{LifeIcons::kLit, LifeIcons::kLit, LifeIcons::kLit}));
  ConstructionManager& manager = *ConstructionManager::Instance();
  manager.OnMiss();
  manager.OnMiss();
  game.Step();
  EXPECT_EQ(signs(), (std::vector<std::string>{LifeIcons::kLit, LifeIcons::kLost, LifeIcons::kLost}));
  manager.AddHealth();
  game.Step();
  EXPECT_EQ(signs(), (std::vector<std::string>{LifeIcons::kLit, LifeIcons::kLit, LifeIcons::kLost}));
}

}  // namespace
}  // namespace sky
