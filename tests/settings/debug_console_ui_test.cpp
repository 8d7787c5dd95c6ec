/*
 * Stores a value under every preference key, adds one building and calls DelAll, to fix what the
 * deletion reaches. It clears the keys in memory but leaves both the preferences on disk and the
 * city's save file alone. The first test compares memory with disk right after the call. The
 * second flushes, restarts and checks that the player begins anew while the building remains.
 */
#include "settings/debug_console_ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "city_data/building_data.h"
#include "city_data/game_data_manager.h"
#include "city_data/preference_keys.h"
#include "economy/coins_manager.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "support/city_test_world.h"

namespace sky {
namespace {

using testing::CityTestWorld;
using testing::ReadText;

// Midnight on 1 March 2024, twelve hours after the LastIncomeTime stored below, as 2024 has a 29
// February.
const UtcTime kStart = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1};

// Must cover all of PreferenceKeys::kAll: the first test expects each key on disk, so a key added
// to that table and not here fails there. The closing Save puts them on disk.
void StoreEveryKey(PreferenceStore& prefs) {
  prefs.SetInt(PreferenceKeys::kCoins, 4321);
  prefs.SetInt(PreferenceKeys::kFirstLaunch, 1);
  prefs.SetString(PreferenceKeys::kLastIncomeTime, "2024-02-29 12:00:00");
  prefs.SetInt(PreferenceKeys::kUnderConstruction, 1);
  prefs.SetInt(PreferenceKeys::kPreConstructionCoins, 99);
  prefs.SetInt(PreferenceKeys::kConstructionPaid, 139);
  prefs.SetInt(PreferenceKeys::kConstructionType, 0);
  prefs.SetInt(PreferenceKeys::kConstructionCellX, 1);
  prefs.SetInt(PreferenceKeys::kConstructionCellZ, 2);
  prefs.SetInt(PreferenceKeys::kConstructionBlocks, 8);
  prefs.SetInt(PreferenceKeys::kLastBlocks, 12);
  prefs.SetInt(PreferenceKeys::kConstructionCount, 7);
  prefs.SetInt(PreferenceKeys::kCurrentStage, 3);
  prefs.SetFloat(PreferenceKeys::kAdsTotalTime, 120.0f);
  prefs.SetInt(PreferenceKeys::kHintsSeen, 5);
  prefs.SetInt(PreferenceKeys::kVibration, 0);
  prefs.SetInt(PreferenceKeys::kKeepReminderDay, 20452);
  prefs.SetInt(PreferenceKeys::kCityImported, 1);
  prefs.SetInt(PreferenceKeys::kCalmMotion, 1);
  // These keys only need to be present, so one value serves them all.
  for (const char* key :
       {PreferenceKeys::kRecordTallestTower, PreferenceKeys::kRecordBestQuality,
        PreferenceKeys::kRecordPerfectRun, PreferenceKeys::kRecordBuildingsBuilt,
        PreferenceKeys::kRecordLargestPopulation, PreferenceKeys::kRecordDaysPlayed,
        PreferenceKeys::kLastDayPlayed, PreferenceKeys::kLatestDaySeen, PreferenceKeys::kDailyLastDay,
        PreferenceKeys::kDailyStreak, PreferenceKeys::kDailyBestDay, PreferenceKeys::kDailyBestBlocks,
        PreferenceKeys::kDailyBestQuality})
    prefs.SetInt(key, 1);
  prefs.SetFloat(PreferenceKeys::kMusicVolume, 0.5f);
  prefs.SetFloat(PreferenceKeys::kEffectsVolume, 0.5f);
  prefs.SetInt(PreferenceKeys::kConstructionsPlayed, 4);
  prefs.SetInt(PreferenceKeys::kLandingGuide, 1);
  prefs.SetInt(PreferenceKeys::kTextSize, 130);
  prefs.SetString(PreferenceKeys::kLanguage, "ru");
  prefs.Save();
}

TEST(DebugConsoleUI, DelAllDeletesEveryKeyWithoutFlushingOrTouchingTheCity) {
  CityTestWorld city;
  StoreEveryKey(city.prefs());
  Entity& object = city.world().Create("CityData");
  object.Add<GameDataManager>();
  BuildingData& data = object.Add<BuildingData>();
  data.AddBuilding(std::make_shared<PlacedBuildingRecord>(), 0);
  city.prefs().Save();
  // Taken once the building is in and saved, and before DelAll, so that any later write that
  // changes the file shows as a difference.
  const std::string saved = ReadText(city.SaveFile());

  DebugConsoleUI& console = city.world().Create(SceneNames::kDebugConsole).Add<DebugConsoleUI>();
  console.DelAll();
  for (const PreferenceKeys::Entry& entry : PreferenceKeys::kAll) {
    SCOPED_TRACE(entry.key);
    EXPECT_FALSE(city.prefs().HasKey(entry.key));
    // The keys are gone from memory but still on disk, since only a later Save carries the
    // deletion over.
    EXPECT_TRUE(city.PrefsOnDisk().HasKey(entry.key)) << "not flushed by DelAll";
  }
  // With the key gone the read falls back to the default of 0; the 500 coins of a new player come
  // from a first start, which the next test runs.
  EXPECT_EQ(city.prefs().GetInt(PreferenceKeys::kCoins, PreferenceKeys::kDefaultCoins), 0);
  EXPECT_EQ(ReadText(city.SaveFile()), saved);
  EXPECT_EQ(data.placedBuildings.size(), 1u);
}

TEST(DebugConsoleUI, AfterDelAllAndAFlushTheNextStartIsAFirstStart) {
  CityTestWorld city;
  city.world().clock().Simulate(kStart);
  StoreEveryKey(city.prefs());
  Entity& object = city.world().Create("CityData");
  object.Add<GameDataManager>();
  object.Add<BuildingData>().AddBuilding(std::make_shared<PlacedBuildingRecord>(), 0);
  city.world().Create(SceneNames::kDebugConsole).Add<DebugConsoleUI>().DelAll();
  // DelAll leaves the flush to its caller. Without this Save the restart would read the old keys
  // back from disk.
  city.prefs().Save();

  city.Restart();
  // The clock is set again after the restart and before the managers are made, so both starts see
  // the same moment.
  city.world().clock().Simulate(kStart);
  Entity& again = city.world().Create("CityData");
  again.Add<GameDataManager>();
  BuildingData& data = again.Add<BuildingData>();
  CoinsManager& coins = city.world().Create("CoinsManager").Add<CoinsManager>();
  // The labels are assigned before the first Step, so they are in place when the manager first
  // runs.
  coins.coinsText = city.world().Create(SceneNames::kCoinsText).Add<UIText>("-");
  coins.popsText = city.world().Create(SceneNames::kPopsText).Add<UIText>("-");
  city.Step();
  // The sum of a first start, not the 4321 stored before the deletion.
  EXPECT_EQ(coins.Coins, 500);
  EXPECT_EQ(city.prefs().GetInt(PreferenceKeys::kCurrentStage, PreferenceKeys::kDefaultCurrentStage), 0);
  // StoreEveryKey had marked a construction as under way; none may be left for the new start to
  // find.
  EXPECT_FALSE(city.prefs().HasKey(PreferenceKeys::kUnderConstruction));
  EXPECT_EQ(data.placedBuildings.size(), 1u) << "the city in the save file stays";
}

}  // namespace
}  // namespace sky
