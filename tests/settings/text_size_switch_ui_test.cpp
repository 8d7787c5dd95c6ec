/*
 * Checks the text size setting from its stored number to what the player sees. The first test
 * feeds Choice a range of stored values. The second clicks through the sizes in a running game,
 * then opens another game on the same data directory to show that the choice was kept and that the
 * next click wraps round to Normal.
 */
#include "settings/text_size_switch_ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/app_test_support.h"
#include "city_data/preference_keys.h"
#include "platform/access/text_size.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// Finds a control by id in the reported access state; an id that is not listed gives an empty
// string, which no expected label matches.
std::string ControlLabel(const nlohmann::json& state, const std::string& id) {
  for (const nlohmann::json& c : state["access"]["controls"])
    if (c["id"] == id) return c["label"].get<std::string>();
  return "";
}

// What the preferences may hold under "TextSize", and the size a start reads from it.
TEST(TextSizeSwitchUI, ReadsOnlyTheSizesItOffersAndNormalForAnythingElse) {
  struct Case {
    std::optional<int> kept;
    TextSize::Size size;
  };
  const Case cases[] = {
      {std::nullopt, TextSize::Size::Normal}, {100, TextSize::Size::Normal}, {130, TextSize::Size::Large},
      {150, TextSize::Size::Normal},          {0, TextSize::Size::Normal},   {-130, TextSize::Size::Normal}};
  SceneTestGame game(5);
  PreferenceStore& prefs = game.world().System<StorageSystem>().prefs();
  for (const Case& c : cases) {
    // Clears the value of the case before, so that the case without a number really reads an
    // absent key.
    prefs.DeleteKey(PreferenceKeys::kTextSize);
    if (c.kept) prefs.SetInt(PreferenceKeys::kTextSize, *c.kept);
    EXPECT_EQ(TextSizeSwitchUI::Choice(prefs), c.size) << (c.kept ? std::to_string(*c.kept) : "absent");
  }
}

// Normal by default; each click steps to the next size, at once, kept, named for a reader; and the
// next game starts at the size chosen.
TEST(TextSizeSwitchUI, AClickStepsTheSizeAtOnceAndTheNextGameKeepsIt) {
  ::sky::testing::TempDir dir;
  {
    // Each game has its own block, so this one has ended before the next opens the same directory,
    // which outlives both.
    SceneTestGame game(6, std::nullopt, {}, nullptr, dir.path());
    game.Step(3);
    EXPECT_EQ(game.State()["access"]["textSize"], "Normal");
    EXPECT_FLOAT_EQ(TextSize::ScaleOf(game.world()), 1.0f);
    ASSERT_TRUE(game.Click(SceneNames::kSettingsButton));
    game.Step(3);
    EXPECT_EQ(ControlLabel(game.State(), SceneNames::kTextSizeButton), "Text size Normal");
    ASSERT_TRUE(game.Click(SceneNames::kTextSizeButton));
    game.Step();
    const nlohmann::json state = game.State();
    EXPECT_EQ(state["access"]["textSize"], "Large");
    // The scale is compared with a tolerance because 1.3 has no exact binary form, and a float
    // widened to double differs from the double 1.3 by about 5e-8.
    EXPECT_NEAR(state["access"]["textScale"].get<double>(), 1.3, 1e-6);
    // The size is stored as a percentage: 130 for a scale of 1.3.
    EXPECT_EQ(game.world().System<StorageSystem>().prefs().GetInt(PreferenceKeys::kTextSize, 0), 130);
    const Entity* button = game.world().FindByName(SceneNames::kTextSizeButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetInChildren<UIText>()->text(), "Large");
    // The button's own caption is checked one frame after the click, the label given to a reader
    // only after ten more.
    game.Step(10);
    EXPECT_EQ(ControlLabel(game.State(), SceneNames::kTextSizeButton), "Text size Large");
  }
  {
    SceneTestGame game(6, std::nullopt, {}, nullptr, dir.path());
    game.Step(3);
    EXPECT_EQ(game.State()["access"]["textSize"], "Large") << "kept";
    ASSERT_TRUE(game.Click(SceneNames::kSettingsButton));
    game.Step(3);
    ASSERT_TRUE(game.Click(SceneNames::kTextSizeButton));
    game.Step();
    EXPECT_EQ(game.State()["access"]["textSize"], "Normal") << "back after the largest";
    // Normal is written as 100 and the key is not removed; an absent key would give the fallback
    // of 0 here.
    EXPECT_EQ(game.world().System<StorageSystem>().prefs().GetInt(PreferenceKeys::kTextSize, 0), 100);
  }
}

}  // namespace
}  // namespace sky
