#include "planning/type_slot_locks.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "economy/coins_manager.h"
#include "economy/progression_manager.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// Each locked type says the stage that brings it; an advance swaps the lock for the button at once.
TEST(TypeSlotLocks, EachLockedTypeNamesTheStageThatUnlocksIt) {
  SceneTestGame game(7);
  game.Step();
  nlohmann::json s = game.State();
  for (int i = 0; i < 9; ++i) {
    const std::string index = std::to_string(i);
    EXPECT_EQ(s["labels"]["TypeSlotStage_" + index], "Stage " + std::to_string(i < 2 ? 1 : i)) << i;
    EXPECT_EQ(s["buttons"]["BuildingButton_" + index]["shown"], i < 2) << i;
  }
  CoinsManager::Instance()->Coins = 500;
  ASSERT_TRUE(game.Click("AdvanceButton"));
  ASSERT_TRUE(game.Click("StageConfirmButton"));
  s = game.State();
  EXPECT_EQ(s["buttons"]["BuildingButton_2"]["shown"], true) << "stage 2 brings type 3";
  EXPECT_EQ(s["buttons"]["BuildingButton_3"]["shown"], false);
  EXPECT_EQ(s["labels"]["TypeSlotStage_3"], "Stage 3");
}

TEST(TypeSlotLocks, TheUnlockStageFollowsTheManagersSettings) {
  SceneTestGame game(8);
  ProgressionManager& progression = *ProgressionManager::Instance();
  progression.initialBuildings = 3;
  EXPECT_EQ(TypeSlotLocks::UnlockStage(0, progression), 1);
  EXPECT_EQ(TypeSlotLocks::UnlockStage(2, progression), 1);
  EXPECT_EQ(TypeSlotLocks::UnlockStage(3, progression), 2);
  EXPECT_EQ(TypeSlotLocks::UnlockStage(8, progression), 7);
}

}  // namespace
}  // namespace sky
