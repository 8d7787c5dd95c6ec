/*
 * Checks that the landing guide shows for the first three constructions (0, 1 or 2 played) with
 * nothing stored, and afterwards follows the switch.
 */
#include "settings/landing_guide_switch_ui.h"

#include <gtest/gtest.h>

#include "city_data/preference_keys.h"
#include "platform/storage/storage_system.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

TEST(LandingGuideSwitchUI, TheFirstConstructionsShowTheGuideThenTheSwitchDecides) {
  SceneTestGame game(3);
  PreferenceStore& prefs = game.world().System<StorageSystem>().prefs();
  for (int32_t played : {0, 1, 2}) EXPECT_TRUE(LandingGuideSwitchUI::Shows(prefs, played)) << played;
  EXPECT_FALSE(LandingGuideSwitchUI::Shows(prefs, 3));
  // With 3 played the same call was false a moment ago, so the stored switch alone turns it on.
  prefs.SetInt(PreferenceKeys::kLandingGuide, 1);
  EXPECT_TRUE(LandingGuideSwitchUI::Shows(prefs, 3));
  EXPECT_TRUE(LandingGuideSwitchUI::Shows(prefs, 1000));
}

}  // namespace
}  // namespace sky
