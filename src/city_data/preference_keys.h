#pragma once

#include <array>
#include <cstdint>

namespace sky {

// Every key the game keeps in the preference store, in one place, so that a writer and its readers
// can never drift apart by a typo. The comments say who writes a key and what it reads as while it is
// absent (a fresh install, or after DebugConsoleUI::DelAll()).
struct PreferenceKeys {
  // int: the coin balance. Absent: 0. Written by CoinsManager after every change (500 at the first
  // start) and by BuildingData::AddBuilding (the confirmation coins).
  static constexpr const char* kCoins = "Coins";
  // int 1: the game has been started before. Only its presence counts.
  static constexpr const char* kFirstLaunch = "FirstLaunch";
  // text: UTC time of the last income update, in Culture::FormatDateTime form. Absent: now.
  static constexpr const char* kLastIncomeTime = "LastIncomeTime";
  // int: 1 from the payment of a construction (from the balance or on credit) until its building is
  // confirmed (PaidConstruction). Absent: 0. Files of earlier versions hold it only for a credit.
  static constexpr const char* kUnderConstruction = "UnderConstruction";
  // int: the balance before that construction was paid. Absent: 0.
  static constexpr const char* kPreConstructionCoins = "PreConstructionCoins";
  // int: the coins the construction took (its price, paid or borrowed), and what it builds: the
  // type, the cell and the block count. Written with the payment, deleted with "UnderConstruction".
  static constexpr const char* kConstructionPaid = "ConstructionPaid";
  static constexpr const char* kConstructionType = "ConstructionType";
  static constexpr const char* kConstructionCellX = "ConstructionCellX";
  static constexpr const char* kConstructionCellZ = "ConstructionCellZ";
  static constexpr const char* kConstructionBlocks = "ConstructionBlocks";
  // int: block count of the last construction started. Absent: the current minimum block count.
  static constexpr const char* kLastBlocks = "LastBlocks";
  // int: constructions started so far (paces the interstitial). Absent: 0.
  static constexpr const char* kConstructionCount = "ConstructionCount";
  // int: index of the city stage. Absent: 0.
  static constexpr const char* kCurrentStage = "CurrentStage";
  // float: counted play time in seconds for the play-time interstitial. Absent: 0.
  static constexpr const char* kAdsTotalTime = "ADSTimer_TotalTime";
  // int: the first-run hints the player has seen, one bit each (FirstRunHints). Absent: none.
  static constexpr const char* kHintsSeen = "HintsSeen";
  // int: 0 when the player switched vibration off in the settings window. Absent: on.
  static constexpr const char* kVibration = "Vibration";
  // int 1: the city was brought in from a city file and has not been started since. The first start
  // after the import pays the time since the export but opens no "While you were away" (the player
  // was not away), and deletes it. Absent: no import waits.
  static constexpr const char* kCityImported = "CityImported";
  // int: 1 when the player chose calm motion in the settings window, 0 when full motion. Absent: as
  // the system asks (the browser's reduced-motion wish).
  static constexpr const char* kCalmMotion = "CalmMotion";
  // int: the UTC day (since 1970-01-01) the line about keeping the city last showed on the island
  // (KeepCityReminder). Absent: never.
  static constexpr const char* kKeepReminderDay = "KeepReminderDay";
  // int: constructions this player has played, one for each time a construction began (LandingGuide);
  // the first few show where a drop would land. Absent: 0.
  static constexpr const char* kConstructionsPlayed = "ConstructionsPlayed";
  // int: 1 when the player switched the landing guide on in the settings window. Absent: off.
  static constexpr const char* kLandingGuide = "LandingGuide";
  // int: the text size the player chose in the settings window, in percent of the normal size (100 or
  // 130; TextSize). Absent, or any other figure: normal.
  static constexpr const char* kTextSize = "TextSize";

  // The city's records (RecordBook), ints. Absent: 0, nothing set yet.
  // Blocks standing in the tallest finished tower.
  static constexpr const char* kRecordTallestTower = "RecordTallestTower";
  // The best quality, in percent, of a finished tower of at least RecordBook::kQualityMinBlocks blocks.
  static constexpr const char* kRecordBestQuality = "RecordBestQuality";
  // The most Perfect drops in a row in one construction.
  static constexpr const char* kRecordPerfectRun = "RecordPerfectRun";
  // Buildings confirmed into the city, demolished ones included.
  static constexpr const char* kRecordBuildingsBuilt = "RecordBuildingsBuilt";
  // The most citizens the city has held at once.
  static constexpr const char* kRecordLargestPopulation = "RecordLargestPopulation";
  // UTC days on which the game was played (PlayDays).
  static constexpr const char* kRecordDaysPlayed = "RecordDaysPlayed";
  // int: the UTC day (since 1970-01-01) last counted in "RecordDaysPlayed". Absent: none.
  static constexpr const char* kLastDayPlayed = "LastDayPlayed";
  // int: the latest UTC day the device's clock has shown the game. Absent: none.
  static constexpr const char* kLatestDaySeen = "LatestDaySeen";
  // The tower of the day (TowerOfTheDay), ints: the last UTC day whose tower counted, the streak of
  // days in a row ending there, and the best tower of the day "DailyBestDay" (blocks standing, then
  // quality). Absent: none, 0.
  static constexpr const char* kDailyLastDay = "DailyLastDay";
  static constexpr const char* kDailyStreak = "DailyStreak";
  static constexpr const char* kDailyBestDay = "DailyBestDay";
  static constexpr const char* kDailyBestBlocks = "DailyBestBlocks";
  static constexpr const char* kDailyBestQuality = "DailyBestQuality";
  // text: the language the player chose in the settings window, "en" or "ru". Absent (or anything
  // else): the system's language.
  static constexpr const char* kLanguage = "Language";
  // float 0 to 1: the player's music and sound-effect volumes. Absent: the defaults below.
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kEffectsVolume = "EffectsVolume";

  static constexpr int32_t kDefaultCoins = 0;
  static constexpr int32_t kDefaultUnderConstruction = 0;
  static constexpr int32_t kDefaultPreConstructionCoins = 0;
  static constexpr int32_t kDefaultConstructionCount = 0;
  static constexpr int32_t kDefaultCurrentStage = 0;
  static constexpr float kDefaultAdsTotalTime = 0.0f;
  static constexpr int32_t kDefaultHintsSeen = 0;
  static constexpr int32_t kDefaultVibration = 1;
  static constexpr float kDefaultMusicVolume = 0.6f;
  static constexpr float kDefaultEffectsVolume = 1.0f;
  static constexpr int32_t kDefaultConstructionsPlayed = 0;
  static constexpr int32_t kDefaultLandingGuide = 0;
  static constexpr int32_t kDefaultTextSize = 100;

  enum class Type { Int, Float, Text };
  struct Entry {
    const char* key;
    Type type;
  };

  // The whole table, in the order of the list above (state dumps list the keys that exist).
  static constexpr std::array<Entry, 38> kAll = {{
      {kCoins, Type::Int},
      {kFirstLaunch, Type::Int},
      {kLastIncomeTime, Type::Text},
      {kUnderConstruction, Type::Int},
      {kPreConstructionCoins, Type::Int},
      {kConstructionPaid, Type::Int},
      {kConstructionType, Type::Int},
      {kConstructionCellX, Type::Int},
      {kConstructionCellZ, Type::Int},
      {kConstructionBlocks, Type::Int},
      {kLastBlocks, Type::Int},
      {kConstructionCount, Type::Int},
      {kCurrentStage, Type::Int},
      {kAdsTotalTime, Type::Float},
      {kHintsSeen, Type::Int},
      {kVibration, Type::Int},
      {kKeepReminderDay, Type::Int},
      {kCityImported, Type::Int},
      {kCalmMotion, Type::Int},
      {kRecordTallestTower, Type::Int},
      {kRecordBestQuality, Type::Int},
      {kRecordPerfectRun, Type::Int},
      {kRecordBuildingsBuilt, Type::Int},
      {kRecordLargestPopulation, Type::Int},
      {kRecordDaysPlayed, Type::Int},
      {kLastDayPlayed, Type::Int},
      {kLatestDaySeen, Type::Int},
      {kDailyLastDay, Type::Int},
      {kDailyStreak, Type::Int},
      {kDailyBestDay, Type::Int},
      {kDailyBestBlocks, Type::Int},
      {kDailyBestQuality, Type::Int},
      {kLanguage, Type::Text},
      {kMusicVolume, Type::Float},
      {kEffectsVolume, Type::Float},
      {kConstructionsPlayed, Type::Int},
      {kLandingGuide, Type::Int},
      {kTextSize, Type::Int},
  }};
};

}  // namespace sky
