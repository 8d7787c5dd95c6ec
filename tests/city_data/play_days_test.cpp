/*
 * Feeds a fresh store a run of day numbers, one for each simulated start, and compares the stored
 * count of days played with the expected one; a second test pins how a UTC time becomes such a day
 * number.
 */
#include "city_data/play_days.h"

#include <gtest/gtest.h>

#include <vector>

#include "city_data/preference_keys.h"
#include "platform/storage/preference_store.h"

namespace sky {
namespace {

// The days the clock shows at each start, in order, and the days played they add up to.
TEST(PlayDays, ADayCountsOnceAndATurnedClockGivesNoMoreDaysThanRealDaysPass) {
  struct Case {
    const char* what;
    std::vector<int32_t> shown;
    int32_t played;
  };
  const Case cases[] = {
      {"three real days, each seen twice", {100, 100, 101, 101, 102}, 3},
      {"a week away counts the day of return", {100, 107}, 2},
      {"set back two days: nothing until the clock passes day 100 again", {100, 98, 99, 100, 101}, 2},
      {"set forward to 110 and back: the real days to 110 count nothing", {100, 110, 101, 105, 110, 111}, 3},
      {"stepped forward a day at a time, then back to the real day", {100, 101, 102, 103, 101, 102, 104}, 5},
  };
  for (const Case& c : cases) {
    PreferenceStore prefs;
    // A day counts only when it is later than every day shown before it. In the last case 100 to
    // 103 count four, 101 and 102 add nothing, and 104 makes 5.
    for (int32_t day : c.shown) PlayDays::CountDayPlayed(prefs, day);
    EXPECT_EQ(prefs.GetInt(PreferenceKeys::kRecordDaysPlayed, 0), c.played) << c.what;
  }
}

TEST(PlayDays, TheDayOfATimeIsItsUtcDate) {
  EXPECT_EQ(PlayDays::DayOf(UtcTime{}), 0);
  EXPECT_EQ(PlayDays::DayOf(UtcTime{std::chrono::hours(24 * 20000 + 23)}), 20000);
  // One microsecond before the epoch is already day -1, so the division must round down, not
  // toward zero.
  EXPECT_EQ(PlayDays::DayOf(UtcTime{std::chrono::microseconds(-1)}), -1);
}

}  // namespace
}  // namespace sky
