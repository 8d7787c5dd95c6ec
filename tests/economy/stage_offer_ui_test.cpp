/*
 * Checks the text and the confirm button of the offer to advance a stage. Two tests call the text
 * functions directly, one with a stage loaded from the preferences and one with plain numbers. The
 * last plays a whole purchase through the scene, where the labels and the button must follow the
 * balance from frame to frame.
 */
#include "economy/stage_offer_ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "economy/coins_manager.h"
#include "economy/progression_manager.h"
#include "platform/storage/storage_system.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// The line under the question, for the stages a city passes through.
TEST(StageOfferUI, SaysWhatTheNextStageGives) {
  struct Case {
    int32_t stage;
    const char* line;
  };
  // Stage numbers count from 0, and the offer describes the stage after the current one: from
  // stage n the grid becomes n + 5 and the type n + 3, so stage 6 gives 11×11 and type 9.
  const Case cases[] = {
      {0, "Grid 5\u00D75 \u00B7 unlocks type 3\nYour balance becomes 1000"},
      {6, "Grid 11\u00D711 \u00B7 unlocks type 9\nYour balance becomes 1000"},
      // Past the ninth type a stage still grows the grid, and unlocks nothing.
      {7, "Grid 12\u00D712\nYour balance becomes 1000"},
      {12, "The city has reached its last stage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    SceneTestGame game(1);
    // Stored before Init(), which takes the current stage from the preferences.
    game.world().System<StorageSystem>().prefs().SetInt("CurrentStage", c.stage);
    ProgressionManager* progression = ProgressionManager::Instance();
    ASSERT_NE(progression, nullptr);
    progression->Init();
    EXPECT_EQ(StageOfferUI::Describe(*progression, 9), c.line);
  }
}

TEST(StageOfferUI, SaysHowManyCoinsAreMissing) {
  EXPECT_EQ(StageOfferUI::Missing(500, 350), "150 coins missing");
  EXPECT_EQ(StageOfferUI::Missing(500, 499), "1 coin missing");
  // A debt adds to what is missing: 500 - (-20) = 520.
  EXPECT_EQ(StageOfferUI::Missing(500, -20), "520 coins missing");
  EXPECT_EQ(StageOfferUI::Missing(500, 500), "");
  EXPECT_EQ(StageOfferUI::Missing(500, 9000), "");
}

TEST(StageOfferUI, TheConfirmButtonFollowsTheBalanceWhileTheWindowIsOpen) {
  SceneTestGame game(2);
  game.Step();
  // One coin short of the cost of 500, so the button must be grey and locked.
  CoinsManager::Instance()->Coins = 499;
  ASSERT_TRUE(game.Click(SceneNames::kAdvanceButton));
  nlohmann::json s = game.State();
  ASSERT_EQ(s["windows"][SceneNames::kStageWindow], true);
  EXPECT_EQ(s["labels"][SceneNames::kStageText], "Go to stage 2?\n\nCost: 500");
  EXPECT_EQ(s["labels"][SceneNames::kStageDetailText],
            "Grid 5\u00D75 \u00B7 unlocks type 3\nYour balance becomes 1000\n1 coin missing");
  EXPECT_EQ(s["buttons"][SceneNames::kStageConfirmButton]["interactable"], false);
  EXPECT_EQ(s["buttons"][SceneNames::kStageConfirmButton]["color"],
            nlohmann::json::array({0.5, 0.5, 0.5, 1.0}));

  // Income arrives while the player reads: the button turns green without reopening the window.
  CoinsManager::Instance()->Coins = 500;
  // The open window catches up with the new balance during a frame, so the state is read after
  // one.
  game.Step();
  s = game.State();
  EXPECT_EQ(s["buttons"][SceneNames::kStageConfirmButton]["interactable"], true);
  EXPECT_EQ(s["buttons"][SceneNames::kStageConfirmButton]["color"],
            nlohmann::json::array({0.0, 1.0, 0.0, 1.0}));
  EXPECT_EQ(s["labels"][SceneNames::kStageDetailText],
            "Grid 5\u00D75 \u00B7 unlocks type 3\nYour balance becomes 1000")
      << "nothing missing any more";
  ASSERT_TRUE(game.Click(SceneNames::kStageConfirmButton));
  s = game.State();
  EXPECT_EQ(s["stage"], 1);
  // The purchase sets the balance to 1000; merely subtracting the cost would leave 500 - 500 = 0.
  EXPECT_EQ(s["coins"], 1000);
  EXPECT_EQ(s["windows"][SceneNames::kStageWindow], false);
}

}  // namespace
}  // namespace sky
