/*
 * Plays the tower of the day in a whole game and checks that this practice leaves the city, the
 * coins and an unfinished construction alone while it updates the player's bests. Both tests enter
 * through StartTowerOfTheDay, which goes through the records window, and read the outcome from the
 * JSON state that the game reports. The second test compares the drone's path under two game
 * seeds.
 */
#include "planning/records_window_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city_data/preference_keys.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

PreferenceStore& Prefs(SceneTestGame& game) {
  return game.world().System<StorageSystem>().prefs();
}

// Returns false when a button cannot be clicked or the construction scene is not reached. The two
// frames after the clicks give the scene change time to happen.
bool StartTowerOfTheDay(SceneTestGame& game) {
  game.StepSeconds(0.5);
  if (!game.Click(SceneNames::kRecordsButton) || !game.Click(SceneNames::kDailyPlayButton)) return false;
  game.Step(2);
  return game.State()["scene"] == "ConstructionScene";
}

TEST(TowerOfTheDayPlayed, CostsNothingBuildsNothingAndKeepsTheDaysBestTheStreakAndTheRecords) {
  SceneTestGame game(11);
  ASSERT_TRUE(game.started());
  game.StepSeconds(0.5);
  // A construction on credit left before its end: its refund must still be owed after the practice.
  Prefs(game).SetInt(PreferenceKeys::kUnderConstruction, 1);
  Prefs(game).SetInt(PreferenceKeys::kPreConstructionCoins, 123);
  // Taken after the two values above are set, so the later comparison covers just what the
  // practice does.
  nlohmann::json before = game.State();
  ASSERT_TRUE(StartTowerOfTheDay(game));
  nlohmann::json daily = game.State()["bests"]["daily"];
  EXPECT_EQ(daily["date"], "2026-03-01");
  EXPECT_TRUE(daily["practising"]);
  EXPECT_EQ(game.State()["construction"]["totalBlocks"], daily["blocks"]);

  ASSERT_TRUE(game.PlayToResultWindow(240));
  nlohmann::json result = game.State();
  EXPECT_EQ(result["prefs"]["UnderConstruction"], 1);
  // It says what it is, and its confirm builds nothing.
  EXPECT_EQ(result["labels"]["PracticeText"], "Tower of the day \u00B7 2026-03-01");
  EXPECT_EQ(result["labels"]["ResultTitle"], "Tower of the day");
  EXPECT_EQ(result["labels"]["ResultConfirmButtonLabel"], "Done");
  EXPECT_TRUE(result["bests"]["tower"]["entered"]);
  // The records count the blocks the result counts: those that stand ("3 / 6").
  const int standing = std::stoi(result["labels"]["ResultBlocksText"].get<std::string>());
  EXPECT_EQ(result["bests"]["tallestTower"], standing);
  EXPECT_EQ(result["bests"]["daily"]["bestBlocks"], standing);
  EXPECT_EQ(result["bests"]["daily"]["streak"], 1);
  EXPECT_TRUE(result["bests"]["daily"]["played"]);
  ASSERT_TRUE(game.Click(SceneNames::kResultConfirmButton));
  game.Step(2);

  nlohmann::json after = game.State();
  EXPECT_EQ(after["scene"], "PlanningScene");
  EXPECT_EQ(after["records"], before["records"]);
  EXPECT_EQ(after["prefs"]["Coins"], before["prefs"]["Coins"]);
  EXPECT_EQ(after["prefs"]["ConstructionCount"], before["prefs"]["ConstructionCount"]);
  EXPECT_EQ(after["prefs"]["UnderConstruction"], 1);
  EXPECT_EQ(after["prefs"]["PreConstructionCoins"], 123);
  EXPECT_FALSE(after["bests"]["daily"]["practising"]);
  EXPECT_EQ(after["bests"]["buildingsBuilt"], 0);
  // What the practice entered is on disk.
  const PreferenceStore disk = PreferenceStore::ReadOnly(game.dataDirectory());
  EXPECT_EQ(disk.GetInt(PreferenceKeys::kDailyStreak, 0), 1);
  EXPECT_EQ(disk.GetInt(PreferenceKeys::kRecordTallestTower, 0), standing);
}

// Where the drone is over the first seconds of the day's tower.
std::vector<std::string> Flight(uint64_t seed) {
  SceneTestGame game(seed);
  std::vector<std::string> flight;
  // An empty flight reports a failed start. The size check in the test keeps two failed starts
  // from passing as equal flights.
  if (!StartTowerOfTheDay(game)) return flight;
  for (int i = 0; i < 40; ++i) {
    game.StepSeconds(0.25);
    // Taps fall at steps 0, 8, 16, 24 and 32, two seconds apart, so both runs get the same input
    // at the same moments. The 40 samples cover ten seconds.
    if (i % 8 == 0) game.Tap(game.world().screenSize() * 0.5f);
    flight.push_back(game.State()["construction"]["dronePosition"].dump());
  }
  return flight;
}

TEST(TowerOfTheDayPlayed, TheDronesDrawsComeFromTheDateNotFromTheGamesSeed) {
  const std::vector<std::string> one = Flight(1);
  ASSERT_EQ(one.size(), 40u);
  EXPECT_EQ(one, Flight(987654));
}

}  // namespace
}  // namespace sky
