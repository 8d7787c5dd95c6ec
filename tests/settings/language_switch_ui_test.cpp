#include "settings/language_switch_ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "city_data/preference_keys.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/text/language.h"
#include "platform/text/words.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

// The text of a label, shown or not (a closed window's too).
std::string TextOf(SceneTestGame& game, const std::string& name) {
  const Entity* label = game.world().FindByName(name);
  const UIText* text = label ? label->Get<UIText>() : nullptr;
  return text ? text->text() : "(no label " + name + ")";
}

std::string Caption(SceneTestGame& game, const char* button) {
  return TextOf(game, UiBuilder::CaptionName(button));
}

// On the island a switch builds the scene again in the other language at once, keeps the choice on
// disk, and a new start speaks it.
TEST(LanguageSwitchUI, OnTheIslandTheSwitchRebuildsTheSceneInTheOtherLanguageAndKeepsIt) {
  SceneTestGame game(5);
  ASSERT_TRUE(game.started());
  game.Step();
  EXPECT_EQ(game.State()["access"]["language"], "en");
  EXPECT_EQ(game.State()["labels"]["HintText"], "Choose a building: tap type 1");
  ASSERT_TRUE(game.Click(SceneNames::kSettingsButton));
  EXPECT_EQ(Caption(game, SceneNames::kLanguageButton), "English");

  ASSERT_TRUE(game.Click(SceneNames::kLanguageButton));
  game.Step(3);
  nlohmann::json s = game.State();
  EXPECT_EQ(s["access"]["language"], "ru");
  EXPECT_EQ(s["prefs"][PreferenceKeys::kLanguage], "ru");
  EXPECT_EQ(PreferenceStore::ReadOnly(game.dataDirectory()).GetString(PreferenceKeys::kLanguage), "ru");
  // Built again: the texts the scene wrote once when it was made read in Russian too, and the
  // settings window it was switched in is closed with the old scene.
  EXPECT_EQ(s["windows"][SceneNames::kSettingsWindow], false);
  EXPECT_EQ(TextOf(game, "SettingsTitle"), "Настройки");
  EXPECT_EQ(TextOf(game, "ParamsTitle"), "Новое здание");
  EXPECT_EQ(Caption(game, SceneNames::kLanguageButton), "Русский");

  ASSERT_TRUE(game.game().Restart());
  game.Step();
  EXPECT_EQ(game.State()["access"]["language"], "ru");
  EXPECT_EQ(TextOf(game, "SettingsTitle"), "Настройки");

  // And back.
  ASSERT_TRUE(game.Click(SceneNames::kSettingsButton));
  ASSERT_TRUE(game.Click(SceneNames::kLanguageButton));
  game.Step(3);
  EXPECT_EQ(game.State()["access"]["language"], "en");
  EXPECT_EQ(TextOf(game, "SettingsTitle"), "Settings");
}

// A construction is not thrown away for a language: the tower stands, the texts the scene writes as
// it goes follow at once.
TEST(LanguageSwitchUI, InAConstructionTheTowerStaysAndTheLiveTextsFollow) {
  SceneTestGame game(6, ConstructRequest{0, 8});
  ASSERT_TRUE(game.started());
  game.Step();
  const std::string scene = game.world().sceneName();
  ASSERT_TRUE(game.Click(SceneNames::kSettingsButton));
  ASSERT_TRUE(game.Click(SceneNames::kLanguageButton));
  game.Step(3);
  const nlohmann::json s = game.State();
  EXPECT_EQ(s["access"]["language"], "ru");
  EXPECT_EQ(game.world().sceneName(), scene);
  EXPECT_EQ(s["windows"][SceneNames::kSettingsWindow], true) << "the window the player switched in stays";
  EXPECT_EQ(Caption(game, SceneNames::kLanguageButton), "Русский");
  EXPECT_EQ(Caption(game, SceneNames::kVibrationButton), "Вкл.");
}

// The command line's language wins for that game, and a start with none follows the kept choice.
TEST(LanguageSwitchUI, TheFlagSpeaksForOneGame) {
  SceneTestGame game(7, std::nullopt, {}, nullptr, {}, Language::Russian);
  ASSERT_TRUE(game.started());
  game.Step();
  EXPECT_EQ(game.State()["access"]["language"], "ru");
  EXPECT_EQ(game.State()["labels"]["HintText"], "Выберите здание: нажмите тип 1");
  EXPECT_FALSE(game.State()["prefs"].contains(PreferenceKeys::kLanguage)) << "nothing is kept for a flag";
}

}  // namespace
}  // namespace sky
