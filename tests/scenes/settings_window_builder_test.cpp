/*
 * Runs one scenario in both scenes of the headless game: open the settings window, switch
 * vibration off and on again, then close the window in two ways. Input goes in as taps on named UI
 * elements, and results are read back from the JSON state dump, so each check needs a dump taken
 * after the tap it judges. The steps build on one another within a single game: the second
 * vibration tap relies on the first having switched it off, and the pulse count carries on from
 * one to the next.
 */
#include "scenes/settings_window_builder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "city_data/preference_keys.h"
#include "platform/haptics/haptics.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/back_navigation.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/ui_rect.h"
#include "scene_names/scene_names.h"
#include "scene_test_game.h"
#include "settings/vibration_switch_ui.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// An empty `construct` starts the planning scene, a filled one the construction scene. `name` also
// becomes the test's suffix, so it must be unique and hold only characters GoogleTest accepts
// there.
struct SceneCase {
  const char* name;
  std::optional<ConstructRequest> construct;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const SceneCase& c, std::ostream* os) {
  *os << c.name;
}

class SettingsWindowInEveryScene : public ::testing::TestWithParam<SceneCase> {};

// The gear sits beside the sound button in both scenes, opens the window over everything, and the
// window's switch keeps the player's choice in the preference store.
TEST_P(SettingsWindowInEveryScene, TheGearOpensItAndTheSwitchKeepsTheChoice) {
  SceneTestGame game(4, GetParam().construct);
  ASSERT_TRUE(game.started());
  game.Step();
  const nlohmann::json before = game.State();
  ASSERT_EQ(before["buttons"][SceneNames::kSettingsButton]["shown"], true);
  EXPECT_EQ(before["windows"][SceneNames::kSettingsWindow], false);
  // Beside the sound button: on the same row, within a button's width of it.
  const Rect gear = game.world().FindByName(SceneNames::kSettingsButton)->Get<UIRect>()->ScreenRect();
  const Rect sound = game.world().FindByName(SceneNames::kSoundButton)->Get<UIRect>()->ScreenRect();
  EXPECT_NEAR(gear.center().y, sound.center().y, 1.0f);
  // Centres less than both widths apart: two buttons 48 wide pass below 96, which leaves a gap of
  // less than 48 between their edges.
  EXPECT_LT(std::abs(gear.center().x - sound.center().x), gear.size.x + sound.size.x);

  ASSERT_TRUE(game.Click(SceneNames::kSettingsButton));
  nlohmann::json s = game.State();
  EXPECT_EQ(s["windows"][SceneNames::kSettingsWindow], true);
  EXPECT_EQ(s["labels"][UiBuilder::CaptionName(SceneNames::kVibrationButton)],
            VibrationSwitchUI::kOnCaption.str());
  EXPECT_EQ(s["feedback"]["vibrationOn"], true);
  // The window covers what lies under it: the gear is no longer reachable.
  EXPECT_FALSE(UiQuery::IsReachable(game.world(), *game.world().FindByName(SceneNames::kSettingsButton)));

  ASSERT_TRUE(game.Click(SceneNames::kVibrationButton));
  s = game.State();
  EXPECT_EQ(s["labels"][UiBuilder::CaptionName(SceneNames::kVibrationButton)],
            VibrationSwitchUI::kOffCaption.str());
  // The preference store has no boolean here: off is kept as 0 and on as 1.
  EXPECT_EQ(s["prefs"][PreferenceKeys::kVibration], 0);
  EXPECT_EQ(s["feedback"]["vibrations"], 0) << "switching it off buzzes nothing";
  ASSERT_TRUE(game.Click(SceneNames::kVibrationButton));
  s = game.State();
  EXPECT_EQ(s["prefs"][PreferenceKeys::kVibration], 1);
  EXPECT_EQ(s["feedback"]["vibrations"], 1) << "switching it on gives one sample pulse";
  EXPECT_EQ(s["feedback"]["lastVibrationMs"], VibrationSwitchUI::kSamplePulseMilliseconds);
  // Kept on disk at once.
  const PreferenceStore onDisk = PreferenceStore::ReadOnly(game.dataDirectory());
  // The fallback of -1 is neither stored value, so a key missing from the file fails the check
  // instead of passing as a choice.
  EXPECT_EQ(onDisk.GetInt(PreferenceKeys::kVibration, -1), 1);

  ASSERT_TRUE(game.Click(SceneNames::kSettingsCloseButton));
  EXPECT_EQ(game.State()["windows"][SceneNames::kSettingsWindow], false);
  // Opened again so that the back key has a window to close.
  ASSERT_TRUE(game.Click(SceneNames::kSettingsButton));
  // Unlike `Click`, which steps two frames itself, this call steps none, so a frame is run by hand
  // before the state is read.
  EXPECT_TRUE(game.world().System<BackNavigation>().Back());
  game.Step();
  EXPECT_EQ(game.State()["windows"][SceneNames::kSettingsWindow], false) << "the back key closes it";
}

INSTANTIATE_TEST_SUITE_P(Scenes, SettingsWindowInEveryScene,
                         ::testing::Values(SceneCase{"Planning", std::nullopt},
                                           SceneCase{"Construction", ConstructRequest{0, 8}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky
