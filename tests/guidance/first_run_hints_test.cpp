/*
 * Checks that the first-run hints already seen are remembered as bits of one stored integer, each
 * hint apart from the others. Marking must reach the disk without a separate save, and showing the
 * hints again must clear them all.
 */
#include "guidance/first_run_hints.h"

#include <gtest/gtest.h>

#include "city_data/preference_keys.h"
#include "support/city_test_world.h"

namespace sky {
namespace {

using testing::CityTestWorld;

TEST(FirstRunHints, EachHintIsSeenOnItsOwnAndStaysSeenOnDisk) {
  CityTestWorld city;
  PreferenceStore& prefs = city.prefs();
  for (int32_t i = 0; i < FirstRunHints::kCount; ++i)
    EXPECT_FALSE(FirstRunHints::Seen(prefs, static_cast<Hint>(i)));
  // These two hints own bits 1 and 4, so the stored number becomes 2 | 16 = 18 and the other hints
  // stay unseen.
  FirstRunHints::MarkSeen(prefs, Hint::PickCell);
  FirstRunHints::MarkSeen(prefs, Hint::Drop);
  EXPECT_TRUE(FirstRunHints::Seen(prefs, Hint::PickCell));
  EXPECT_TRUE(FirstRunHints::Seen(prefs, Hint::Drop));
  EXPECT_FALSE(FirstRunHints::Seen(prefs, Hint::ChooseType));
  EXPECT_FALSE(FirstRunHints::Seen(prefs, Hint::LivesAndProgress));
  // Flushed at once: a game killed once the writer has written it does not show them again.
  EXPECT_EQ(city.PrefsOnDisk().GetInt(PreferenceKeys::kHintsSeen, 0), (1 << 1) | (1 << 4));
  EXPECT_FALSE(prefs.HasUnsavedChanges());

  FirstRunHints::ShowAgain(prefs);
  EXPECT_FALSE(FirstRunHints::Seen(prefs, Hint::PickCell));
  // The key itself is removed, not set to 0, so the disk looks as it did before the first hint.
  EXPECT_FALSE(city.PrefsOnDisk().HasKey(PreferenceKeys::kHintsSeen));
}

TEST(FirstRunHints, AnythingStoredUnderTheKeyReadsAsBitsAndNamesAreStable) {
  CityTestWorld city;
  city.prefs().SetString(PreferenceKeys::kHintsSeen, "garbage");
  EXPECT_FALSE(FirstRunHints::Seen(city.prefs(), Hint::Build)) << "a key of another type reads as none seen";
  // -1 has all its bits set, so a hint reads as seen whichever bit it owns.
  city.prefs().SetInt(PreferenceKeys::kHintsSeen, -1);
  EXPECT_TRUE(FirstRunHints::Seen(city.prefs(), Hint::Build));
  EXPECT_EQ(FirstRunHints::Name(Hint::ChooseType), "ChooseType");
  EXPECT_EQ(FirstRunHints::Name(Hint::LivesAndProgress), "LivesAndProgress");
}

}  // namespace
}  // namespace sky
