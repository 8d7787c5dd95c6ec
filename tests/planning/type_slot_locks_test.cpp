/*
 * Checks which stage each building type is shown to need, first on the labels and buttons of a
 * running game and then directly on TypeSlotLocks::UnlockStage with a changed setting.
 */
#include "planning/type_slot_locks.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "economy/coins_manager.h"
#include "economy/progression_manager.h"
#include "scene_names/scene_names.h"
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
    // The first two types are open from stage 1, and from index 2 on the stage equals the index:
    // index 2 needs stage 2, index 8 needs stage 8.
    EXPECT_EQ(s["labels"][SceneNames::TypeSlotStage(i)], "Stage " + std::to_string(i < 2 ? 1 : i)) << i;
    EXPECT_EQ(s["buttons"][SceneNames::BuildingButton(i)]["shown"], i < 2) << i;
  }
  // The advance is paid for, so the balance is raised before the clicks.
  CoinsManager::Instance()->Coins = 500;
  ASSERT_TRUE(game.Click(SceneNames::kAdvanceButton));
  ASSERT_TRUE(game.Click(SceneNames::kStageConfirmButton));
  s = game.State();
  EXPECT_EQ(s["buttons"][SceneNames::BuildingButton(2)]["shown"], true) << "stage 2 brings type 3";
  EXPECT_EQ(s["buttons"][SceneNames::BuildingButton(3)]["shown"], false);
  EXPECT_EQ(s["labels"][SceneNames::TypeSlotStage(3)], "Stage 3");
}

TEST(TypeSlotLocks, TheUnlockStageFollowsTheManagersSettings) {
  SceneTestGame game(8);
  ProgressionManager& progression = *ProgressionManager::Instance();
  // With three types open at the start, index 3 is the first to wait, for stage 2, and each
  // further index adds one: index 8 needs 8 - 3 + 2 = 7.
  progression.initialBuildings = 3;
  EXPECT_EQ(TypeSlotLocks::UnlockStage(0, progression), 1);
  EXPECT_EQ(TypeSlotLocks::UnlockStage(2, progression), 1);
  EXPECT_EQ(TypeSlotLocks::UnlockStage(3, progression), 2);
  EXPECT_EQ(TypeSlotLocks::UnlockStage(8, progression), 7);
}

}  // namespace
}  // namespace sky
