#include "economy/stage_celebration_ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "economy/coins_manager.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// A stage bought is celebrated on the island for a few seconds: the stage reached and what it brought.
TEST(StageCelebrationUI, ABoughtStageIsCelebratedAndTheBannerGoesByItself) {
  SceneTestGame game(4);
  game.Step();
  CoinsManager::Instance()->Coins = 800;
  ASSERT_TRUE(game.Click(SceneNames::kAdvanceButton));
  ASSERT_TRUE(game.Click(SceneNames::kStageConfirmButton));
  nlohmann::json s = game.State();
  ASSERT_EQ(s["stage"], 1);
  const Entity* banner = game.world().FindByName(SceneNames::kStageCelebration);
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->activeInTree());
  EXPECT_EQ(s["labels"][SceneNames::kStageCelebrationText], "Stage 2!\nGrid 5\u00D75 \u00B7 type 3 unlocked");
  game.StepSeconds(StageCelebrationUI::kSeconds - 0.5);
  EXPECT_TRUE(banner->activeInTree());
  game.StepSeconds(1.0);
  EXPECT_FALSE(banner->activeInTree());
}

}  // namespace
}  // namespace sky
