/*
 * Plays the real game through clicks and reads from the state dump which clip sounded last and how
 * many have been played. The count proves silence, since the last clip's name stays the same when
 * nothing new plays.
 */
#include "sound/ui_sounds.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"
#include "sound/sound_manager.h"

namespace sky {
namespace {

using testing::SceneTestGame;

TEST(UiSounds, IslandButtonsClickUnderTheSoundSwitch) {
  SceneTestGame game(23);
  game.Step();
  const int before = game.State()["sound"]["clipsPlayed"].get<int>();
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  nlohmann::json s = game.State();
  EXPECT_EQ(s["sound"]["lastClip"], "ui_click");
  EXPECT_EQ(s["sound"]["clipsPlayed"].get<int>(), before + 1);

  // The sound button switches them off with the other sounds; its own click is the last one heard.
  ASSERT_TRUE(game.Click(SceneNames::kSoundButton));
  ASSERT_FALSE(SoundManager::Instance()->isAdditionalSoundsEnabled);
  // Taken after the sound button's click, so that click's own sound is already in the count and
  // the next two clicks must add nothing.
  const int silent = game.State()["sound"]["clipsPlayed"].get<int>();
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  ASSERT_TRUE(game.Click(SceneNames::kSettingsButton));
  EXPECT_EQ(game.State()["sound"]["clipsPlayed"].get<int>(), silent);
}

TEST(UiSounds, AConfirmedBuildingRingsItsCoinsIn) {
  SceneTestGame game(24, ConstructRequest{0, 8});
  game.Step();
  // The confirm button belongs to the result window, so the construction has to be played through
  // to it first.
  ASSERT_TRUE(game.PlayToResultWindow(300));
  ASSERT_TRUE(game.Click(SceneNames::kResultConfirmButton));
  const nlohmann::json s = game.State();
  EXPECT_EQ(s["scene"], SceneNames::kPlanningScene);
  EXPECT_EQ(s["sound"]["lastClip"], "coins");
}

}  // namespace
}  // namespace sky
