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

// With every heart gone the HUD says so: the next miss ends the construction, and it does.
TEST(LifeIcons, TheLastChanceIsSaidWhileNoLifeIsLeft) {
  SceneTestGame game(52, ConstructRequest{0, 8});
  game.Step();
  const auto lastChanceShown = [&game] {
    const Entity* line = game.world().FindByName(SceneNames::kLastChanceText);
    return line && line->activeInTree();
  };
  ConstructionManager& manager = *ConstructionManager::Instance();
  for (int miss = 0; miss < manager.maxMisses - 1; ++miss) manager.OnMiss();
  game.Step();
  EXPECT_FALSE(lastChanceShown()) << "one heart left";
  manager.OnMiss();
  game.Step();
  EXPECT_TRUE(lastChanceShown());
  EXPECT_EQ(game.State()["labels"][SceneNames::kLastChanceText], LifeIcons::kLastChanceText.str());
  manager.AddHealth();  // a perfect drop gives a life back
  game.Step();
  EXPECT_FALSE(lastChanceShown());
  manager.OnMiss();
  manager.OnMiss();
  game.Step();
  EXPECT_TRUE(manager.done) << "the next miss ended it";
  EXPECT_FALSE(lastChanceShown());
}

}  // namespace
}  // namespace sky
