/*
 * Checks that a day number alone fixes the plan of the daily tower, and that practices on it keep
 * a streak and a day's best in the preferences. PlanFor is pure, so the first test compares its
 * results directly. A practice runs Begin, Enter, End on a component, and what it stores is then
 * read back through StreakOn, BestOn and PlayedOn, which take just the store and a day. The last
 * test gives those readers stored values that are out of range.
 */
#include "city_data/tower_of_the_day.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "city_data/play_days.h"
#include "city_data/preference_keys.h"
#include "platform/storage/preference_store.h"
#include "support/city_test_world.h"

namespace sky {
namespace {

// 2025-01-04 and 2025-01-05.
constexpr int32_t kDay = 20092;

// Plan fields gathered into a tuple, which brings the equality and ordering that EXPECT_EQ and
// std::set need.
auto Key(const TowerOfTheDay::Plan& plan) {
  return std::make_tuple(plan.typeIndex, plan.blocks, plan.droneSeed);
}

TEST(TowerOfTheDay, TheDateAloneGivesTheTowerAndTwoDaysGiveTwoTowers) {
  EXPECT_EQ(TowerOfTheDay::DateText(kDay), "2025-01-04");
  const TowerOfTheDay::Plan plan = TowerOfTheDay::PlanFor(kDay, 9);
  EXPECT_EQ(Key(plan), Key(TowerOfTheDay::PlanFor(kDay, 9)));
  // The same figures the browser build gives for this date (tests/web checks them there).
  EXPECT_EQ(plan.typeIndex, 0);
  EXPECT_EQ(plan.blocks, 26);
  EXPECT_EQ(plan.droneSeed, 2556020074267954409u);
  // Sixty days in a row must give sixty different keys; a single repeated tower would leave the
  // set at 59.
  std::set<std::tuple<int32_t, int32_t, uint64_t>> seen;
  for (int32_t day = kDay; day < kDay + 60; ++day) {
    const TowerOfTheDay::Plan p = TowerOfTheDay::PlanFor(day, 9);
    EXPECT_GE(p.typeIndex, 0);
    EXPECT_LT(p.typeIndex, 9);
    EXPECT_GE(p.blocks, TowerOfTheDay::kMinBlocks);
    EXPECT_LE(p.blocks, TowerOfTheDay::kMaxBlocks);
    seen.insert(Key(p));
  }
  EXPECT_EQ(seen.size(), 60u);
  EXPECT_NE(Key(TowerOfTheDay::PlanFor(kDay + 1, 9)), Key(plan));
}

// Each entry: the day a practice began and the tower it stood; the streak and day's best after it.
TEST(TowerOfTheDay, TheStreakCountsDaysInARowAndTheDaysBestKeepsTheBetterTower) {
  struct Try {
    int32_t day;
    int32_t blocks, quality;
    bool counted, newBest;
    int32_t streak, bestBlocks, bestQuality;
  };
  const Try tries[] = {
      {kDay, 10, 80, true, false, 1, 10, 80},
      {kDay, 9, 99, true, false, 1, 10, 80},     // fewer blocks: not better
      {kDay, 10, 85, true, true, 1, 10, 85},     // as many, higher quality
      {kDay + 1, 4, 50, true, false, 2, 4, 50},  // a new day's first try beats nothing
      {kDay + 2, 12, 70, true, false, 3, 12, 70},
      {kDay + 1, 20, 99, false, false, 0, 0, 0},  // the clock set back a day: nothing
      {kDay + 4, 8, 60, true, false, 1, 8, 60},   // a day missed: a new streak
  };
  testing::CityTestWorld city;
  TowerOfTheDay& tower = city.world().Create("TowerOfTheDay").Add<TowerOfTheDay>();
  tower.typeCount = 9;
  // One store serves all the rows, so each result depends on the rows before it and their order
  // matters.
  PreferenceStore prefs;
  for (const Try& t : tries) {
    tower.Begin(prefs, t.day);
    const TowerOfTheDay::DayResult r = tower.Enter(prefs, t.blocks, t.quality);
    tower.End();
    EXPECT_EQ(r.counted, t.counted) << "day " << t.day - kDay;
    EXPECT_EQ(r.newBest, t.newBest) << "day " << t.day - kDay;
    EXPECT_EQ(r.streak, t.streak) << "day " << t.day - kDay;
    EXPECT_EQ(r.bestBlocks, t.bestBlocks) << "day " << t.day - kDay;
    EXPECT_EQ(r.bestQuality, t.bestQuality) << "day " << t.day - kDay;
  }
  // The last counted day is kDay + 4. The streak still stands on the day after it and reads 0 once
  // a whole day has gone by.
  EXPECT_EQ(TowerOfTheDay::StreakOn(prefs, kDay + 5), 1);
  EXPECT_EQ(TowerOfTheDay::StreakOn(prefs, kDay + 6), 0);
  EXPECT_TRUE(TowerOfTheDay::PlayedOn(prefs, kDay + 4));
}

TEST(TowerOfTheDay, NothingCountsWithoutAPracticeAndDamagedValuesReadAsNone) {
  testing::CityTestWorld city;
  TowerOfTheDay& tower = city.world().Create("TowerOfTheDay").Add<TowerOfTheDay>();
  PreferenceStore prefs;
  // No Begin came before this Enter, so it must neither count nor write the last-day key.
  EXPECT_FALSE(tower.Enter(prefs, 10, 90).counted);
  EXPECT_FALSE(prefs.HasKey(PreferenceKeys::kDailyLastDay));
  prefs.SetInt(PreferenceKeys::kDailyLastDay, kDay);
  prefs.SetInt(PreferenceKeys::kDailyStreak, -5);
  prefs.SetInt(PreferenceKeys::kDailyBestDay, kDay);
  prefs.SetInt(PreferenceKeys::kDailyBestQuality, 400);
  EXPECT_EQ(TowerOfTheDay::StreakOn(prefs, kDay), 0);
  // Starting from -1 shows that BestOn writes both values: blocks were never stored and read as 0,
  // and the stored quality of 400 is held to 100.
  int32_t blocks = -1, quality = -1;
  TowerOfTheDay::BestOn(prefs, kDay, &blocks, &quality);
  EXPECT_EQ(blocks, 0);
  EXPECT_EQ(quality, 100);
}

}  // namespace
}  // namespace sky
