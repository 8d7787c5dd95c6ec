/*
 * Writes a preferences file with a given value under a known key, lets the city load it, runs
 * SavedPreferences::Check and compares the store, the log, the kept copy and the file on disk with
 * what is expected. A value that can be turned into its key's type without loss of meaning is
 * converted, and one that cannot is dropped once the original file has been copied. A store that
 * already holds the right types must come through without a change or a log line.
 */
#include "city_data/saved_preferences.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/storage/preference_store.h"
#include "support/city_test_world.h"

namespace sky {
namespace {

using testing::CityTestWorld;
using testing::ReadText;
using testing::WriteText;

// Returns the text of the first kept copy found, or an empty string when there is none, which is
// what the cases that drop nothing expect.
std::string KeptCopy(const CityTestWorld& city) {
  for (const std::string& name : city.Entries())
    if (name.starts_with("preferences.json.unreadable-")) return ReadText(city.dir() / name);
  return {};
}

TEST(SavedPreferences, EachKeyIsReadInItsOwnTypeOrDroppedAfterTheFileIsKept) {
  struct Case {
    const char* key;
    const char* stored;  // as JSON in the file
    const char* read;    // what the store holds afterwards, as JSON; empty: dropped
  };
  // Whole numbers stay exact up to the int32_t limits: 2147483647.0 is read, 2147483648.0 is one
  // too many and is dropped. A float key rounds instead: near 123456789 neighbouring floats lie 8
  // apart, so the nearest one is 123456792.
  const Case cases[] = {
      {"Coins", "500", "500"},
      {"Coins", "\"500\"", "500"},
      {"Coins", "500.0", "500"},
      {"Coins", "5e2", "500"},
      {"Coins", "\"-7\"", "-7"},
      {"Coins", "123456789.0", "123456789"},
      {"Coins", "2147483647.0", "2147483647"},
      {"Coins", "-2147483648e0", "-2147483648"},
      {"Coins", "2147483648.0", ""},
      {"Coins", "500.5", ""},
      {"Coins", "\"five hundred\"", ""},
      {"Coins", "1e12", ""},
      {"CurrentStage", "\"2.0\"", "2"},
      {"ADSTimer_TotalTime", "20", "20.0"},
      {"ADSTimer_TotalTime", "123456789", "123456792.0"},
      {"ADSTimer_TotalTime", "\"12.5\"", "12.5"},
      {"ADSTimer_TotalTime", "\"soon\"", ""},
      {"LastIncomeTime", "\"2026-03-01 10:00:00\"", "\"2026-03-01 10:00:00\""},
      {"LastIncomeTime", "5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
    CityTestWorld city;
    const std::string text = std::string("{\"") + c.key + "\": " + c.stored + ", \"FirstLaunch\": 1}";
    WriteText(city.dir() / "preferences.json", text);
    city.Restart();
    // The capture starts after the restart, so the counts below cover the lines of Check alone.
    LogCapture log;
    SavedPreferences::Check(city.prefs());

    // The texts are compared, not the numbers: 20 against 20.0 counts as converted and expects a
    // log line. A dropped value has an empty expected text, so it counts as converted as well.
    const bool converted = std::string(c.stored) != c.read;
    const bool dropped = std::string(c.read).empty();
    EXPECT_EQ(city.prefs().HasKey(c.key), !dropped);
    if (!dropped) {
      EXPECT_EQ(city.prefs().ToJson()[c.key], nlohmann::json::parse(c.read));
    }
    EXPECT_EQ(log.ErrorCount(), converted ? (dropped ? 2 : 1) : 0) << "one line, and one for the copy";
    if (converted) {
      EXPECT_TRUE(log.ContainsError(std::string("Preference \"") + c.key + "\" holds"));
    }
    EXPECT_EQ(KeptCopy(city), dropped ? text : "") << "a copy exactly when something is dropped";
    // The file holds what the game reads from now on.
    EXPECT_EQ(city.PrefsOnDisk().ToJson(), city.prefs().ToJson());
    EXPECT_TRUE(city.prefs().HasKey("FirstLaunch"));
  }
}

TEST(SavedPreferences, AStoreOfTheRightTypesIsLeftAlone) {
  CityTestWorld city;
  city.prefs().SetInt("Coins", 5);
  city.prefs().SetString("LastIncomeTime", "t");
  city.prefs().SetFloat("ADSTimer_TotalTime", 1.5f);
  city.prefs().SetString("SomethingElse", "kept as it is");
  city.prefs().Save();
  // The restart makes Check work on values read back from the file, not on those just set in
  // memory.
  city.Restart();
  LogCapture log;
  SavedPreferences::Check(city.prefs());
  EXPECT_EQ(log.ErrorCount(), 0);
  // No unsaved changes means Check did not touch the store, not even the key it has no type for.
  EXPECT_FALSE(city.prefs().HasUnsavedChanges());
  EXPECT_EQ(city.prefs().GetString("SomethingElse"), "kept as it is");
}

}  // namespace
}  // namespace sky
