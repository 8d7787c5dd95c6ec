/*
 * Checks how play time is counted, stored and turned into requests for an interstitial. The total
 * is the stored seconds plus those counted since the last save, so tests either step frames or
 * write a total straight to the preferences. A request that goes through resets the total to zero,
 * and the tests read that reset as the sign that the timer asked. Launch builds the timer and the
 * placement in the current world, and Restart repeats it over the same stored data.
 */
#include "ads/ads_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ads/interstitial_ads.h"
#include "platform/ads/mobile_ads.h"
#include "platform/core/log.h"
#include "platform/text/culture.h"
#include "support/city_test_world.h"

namespace sky {
namespace {

using testing::CityTestWorld;

constexpr const char* kKey = "ADSTimer_TotalTime";

// The timer and the interstitial placement on a data directory that survives restarts.
class ADSTimerTest : public ::testing::Test {
 protected:
  ADSTimerTest() { Launch(); }

  void Launch() {
    timer = &city.world().Create("ADSTimer").Add<ADSTimer>();
    placement = &city.world().Create("InterstitialAds").Add<InterstitialAds>();
  }
  void Restart() {
    // The restart comes first: Launch then points both members at components of the new run.
    city.Restart();
    Launch();
  }
  MobileAds& sdk() { return city.world().System<MobileAds>(); }
  // The default of -1 tells a missing key from a stored zero.
  float StoredOnDisk() { return city.PrefsOnDisk().GetFloat(kKey, -1.0f); }
  void Store(float total) {
    city.prefs().SetFloat(kKey, total);
    city.prefs().Save();
  }
  // Asks once with `total` stored and nothing counted since; true when the interstitial was asked
  // for (the count is reset exactly then).
  bool AskWith(float total) {
    Store(total);
    timer->TryShowAds();
    return StoredOnDisk() == 0.0f;
  }

  CityTestWorld city;
  ADSTimer* timer = nullptr;
  InterstitialAds* placement = nullptr;
};

TEST_F(ADSTimerTest, CountsRealSecondsAndStoresThemEveryTenSeconds) {
  LogCapture log;
  // 599 frames at 60 a second make 9.983 s, one frame short of the first save.
  city.Step(599);
  EXPECT_FALSE(city.PrefsOnDisk().HasKey(kKey)) << "nothing stored before 10 s";
  EXPECT_NEAR(timer->TotalPlayTime(), 599.0f / 60.0f, 1e-3f);

  city.Step();
  const float first = StoredOnDisk();
  EXPECT_NEAR(first, 10.0f, 1e-3f);
  EXPECT_TRUE(log.ContainsInfo(Culture::FormatFloat(first))) << "the line holds only the total";
  EXPECT_EQ(timer->localTimeAccumulator, 0.0f);
  EXPECT_NEAR(timer->lastSaveTime, 10.0f, 1e-3f);

  city.Step(599);
  // Compared exactly, since an unwritten value reads back as the same float.
  EXPECT_EQ(StoredOnDisk(), first) << "at most one write every 10 s";
  city.Step();
  EXPECT_NEAR(StoredOnDisk(), 20.0f, 2e-3f);
  EXPECT_NEAR(timer->TotalPlayTime(), 20.0f, 2e-3f);
}

TEST_F(ADSTimerTest, TheCountGoesOnAcrossRestartsLessTheSecondsSinceTheLastSave) {
  city.Step(60 * 19);  // stored at 10 s; the 9 s since are lost with the game
  Restart();
  EXPECT_NEAR(timer->TotalPlayTime(), 10.0f, 1e-3f);
  city.Step(600);
  EXPECT_NEAR(StoredOnDisk(), 20.0f, 2e-3f);
}

TEST_F(ADSTimerTest, WellPastTheHalfHourItAlwaysShowsTheInterstitialAndResets) {
  city.Step(60);  // the interstitial has loaded
  ASSERT_TRUE(placement->loaded());
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(AskWith(1900.0f)) << "call " << i;
    EXPECT_EQ(timer->TotalPlayTime(), 0.0f);
  }
  // The first showing is still open, so the other nineteen calls reset the count without a second
  // one.
  EXPECT_EQ(sdk().overlay(), AdFormat::Interstitial);
  EXPECT_EQ(sdk().interstitialsShown(), 1);
}

TEST_F(ADSTimerTest, BeforeTheEarliestMarkItNeverShows) {
  city.Step(60);
  for (int i = 0; i < 200; ++i) {
    Store(1700.0f);
    timer->TryShowAds();
    ASSERT_EQ(StoredOnDisk(), 1700.0f);
  }
  EXPECT_FALSE(sdk().overlay().has_value());
}

TEST_F(ADSTimerTest, AtHalfAnHourTheJitterDecides) {
  int shown = 0;
  for (int i = 0; i < 200; ++i) shown += AskWith(1800.0f);
  // An even chance gives about 100 of 200 with a standard deviation near 7, so these bounds lie
  // more than five deviations out.
  EXPECT_GT(shown, 60);
  EXPECT_LT(shown, 140);
}

TEST_F(ADSTimerTest, CountedTimeAddsToTheStoredTotal) {
  Store(1795.0f);
  city.Step(60 * 9);  // 9 s counted, not stored yet: 1804 s in all
  int shown = 0;
  for (int i = 0; i < 40 && shown == 0; ++i) {
    // No frame runs between calls and a refusal keeps the count, so each try decides on the same
    // 1804 s.
    timer->TryShowAds();
    shown += timer->TotalPlayTime() == 0.0f;
  }
  EXPECT_EQ(shown, 1) << "an r of 4 s or less comes up soon";
}

TEST_F(ADSTimerTest, WithoutALoadedAdNothingShowsButTheCountStillResets) {
  // Restarted without Launch, so that the fill rate is zero before the new placement makes its
  // request.
  city.Restart();
  sdk().settings().interstitial.fillRate = 0.0f;
  Launch();
  city.Step(60);
  ASSERT_FALSE(placement->loaded());
  EXPECT_TRUE(AskWith(1900.0f));
  city.Step();
  EXPECT_FALSE(sdk().overlay().has_value());
  EXPECT_EQ(sdk().interstitialsShown(), 0);
}

TEST_F(ADSTimerTest, ResetTimeStoresZeroAtOnceAndKeepsTheSaveClock) {
  // Saved at 10 s with 2 s counted since: the reset must clear both parts and leave the save time
  // at 10.
  city.Step(60 * 12);
  const float lastSave = timer->lastSaveTime;
  timer->ResetTime();
  EXPECT_EQ(StoredOnDisk(), 0.0f);
  EXPECT_EQ(timer->TotalPlayTime(), 0.0f);
  EXPECT_EQ(timer->lastSaveTime, lastSave);
}

TEST_F(ADSTimerTest, ASecondTimerDestroysItsOwnObject) {
  ADSTimer& second = city.world().Create("ADSTimer (2)").Add<ADSTimer>();
  EXPECT_TRUE(second.entity().destroyed());
  EXPECT_EQ(ADSTimer::Instance(), timer);
  city.Step(600);
  EXPECT_NEAR(StoredOnDisk(), 10.0f, 1e-3f) << "only the first one counts";
}

TEST_F(ADSTimerTest, DeletedKeyReadsAsZeroAndIsWrittenAgainWithinTenSeconds) {
  city.Step(600);
  city.prefs().DeleteAll();
  // The stored part is deleted, and the save at frame 600 has just emptied the counted part.
  EXPECT_NEAR(timer->TotalPlayTime(), 0.0f, 1e-3f);
  city.Step(600);
  EXPECT_NEAR(StoredOnDisk(), 10.0f, 1e-3f);
}

}  // namespace
}  // namespace sky
