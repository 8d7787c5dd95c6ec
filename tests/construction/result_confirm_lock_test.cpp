/*
 * Follows the confirm button of the paused result through one construction: locked while no block
 * stands, then open once the first has landed. The same game is used throughout, so the second
 * half relies on Continue closing the first pause.
 */
#include "construction/result_confirm_lock.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "city_data/building_data.h"
#include "platform/ui/ui_builder.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// A paused result with no block standing charges nothing: its confirm waits for a block.
TEST(ResultConfirmLock, ConfirmWaitsForABlockToStand) {
  SceneTestGame game(9, ConstructRequest{0, 8});
  game.Step();
  ASSERT_TRUE(game.Click(SceneNames::kPauseButton));
  nlohmann::json s = game.State();
  ASSERT_EQ(s["windows"][SceneNames::kResultWindow], true);
  EXPECT_EQ(s["buttons"][SceneNames::kResultConfirmButton]["interactable"], false);
  EXPECT_EQ(s["labels"][UiBuilder::CaptionName(SceneNames::kResultConfirmButton)],
            ResultConfirmLock::kLockedCaption.str());
  // Click reports true even for a locked button, so the proof lies in the unchanged scene and the
  // empty records below.
  ASSERT_TRUE(game.Click(SceneNames::kResultConfirmButton));
  game.Step();
  s = game.State();
  EXPECT_EQ(s["scene"], SceneNames::kConstructionScene) << "the press did nothing";
  EXPECT_EQ(s["records"], nlohmann::json::array());

  // Go on, land the first block, and the confirm is back.
  ASSERT_TRUE(game.Click(SceneNames::kResultContinueButton));
  // A tap drops a block only during the drone's sweep, so the test waits for that state before
  // tapping.
  ASSERT_TRUE(
      game.StepUntil([&] { return game.State()["construction"]["droneState"] == "MovingBetween2And3"; }, 20));
  game.StepSeconds(0.5);
  game.Tap(game.world().screenSize() * 0.5f);
  // The block needs time to fall and be counted; pausing sooner would find the confirm still
  // locked.
  ASSERT_TRUE(game.StepUntil([&] { return game.State()["construction"]["placedBlocks"] == 1; }, 10));
  ASSERT_TRUE(game.Click(SceneNames::kPauseButton));
  s = game.State();
  EXPECT_EQ(s["buttons"][SceneNames::kResultConfirmButton]["interactable"], true);
  EXPECT_EQ(s["labels"][UiBuilder::CaptionName(SceneNames::kResultConfirmButton)],
            ResultConfirmLock::kFinishNowCaption.str());
}

}  // namespace
}  // namespace sky
