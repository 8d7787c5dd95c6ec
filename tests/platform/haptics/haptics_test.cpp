/*
 * Checks that Haptics hands pulses to whichever Vibrator is set, caps long ones, drops those of
 * zero or less and keeps a count of its own. A recording vibrator is there from the start and
 * returns when null is set. That recorder is also tested alone, for a history that is bounded
 * while its count is not.
 */
#include "platform/haptics/haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/world.h"
#include "platform/haptics/recording_vibrator.h"

namespace sky {
namespace {

// A vibrator of the test's own, as a backend would set one.
class ListVibrator : public Vibrator {
 public:
  explicit ListVibrator(std::vector<int32_t>& pulses) : pulses_(pulses) {}
  void Vibrate(int32_t milliseconds) override { pulses_.push_back(milliseconds); }

 private:
  // A reference to the test's vector, because SetVibrator takes ownership of this object: the
  // pulses can still be read after it is replaced. The vector must outlive any call to Vibrate.
  std::vector<int32_t>& pulses_;
};

TEST(Haptics, PassesEachPulseHeldToItsRangeAndIgnoresEmptyOnes) {
  World world;
  Haptics& haptics = world.System<Haptics>();
  struct Case {
    int32_t asked;
    int32_t passed;  // 0: nothing passed on
  };
  const Case cases[] = {{30, 30},      {1, 1}, {0, 0}, {-5, 0}, {Haptics::kMaxPulseMilliseconds, 1000},
                        {250000, 1000}};
  // Runs on across the cases, which share one Haptics: 30, 1, 1000 and 1000 are passed on, so it
  // ends at 4, and a dropped pulse must leave both counts as they were.
  int32_t expectedPulses = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    haptics.Vibrate(c.asked);
    if (c.passed > 0) {
      ++expectedPulses;
      EXPECT_EQ(haptics.lastMilliseconds(), c.passed);
      EXPECT_EQ(haptics.recordingVibrator()->history().back(), c.passed);
    }
    EXPECT_EQ(haptics.pulses(), expectedPulses);
    EXPECT_EQ(haptics.recordingVibrator()->pulseCount(), expectedPulses);
  }
}

TEST(Haptics, ABackendVibratorGetsThePulsesAndNullPutsTheRecorderBack) {
  World world;
  Haptics& haptics = world.System<Haptics>();
  std::vector<int32_t> buzzed;
  haptics.SetVibrator(std::make_unique<ListVibrator>(buzzed));
  EXPECT_EQ(haptics.recordingVibrator(), nullptr);
  haptics.Vibrate(40);
  EXPECT_EQ(buzzed, std::vector<int32_t>{40});

  haptics.SetVibrator(nullptr);
  ASSERT_NE(haptics.recordingVibrator(), nullptr);
  haptics.Vibrate(20);
  EXPECT_EQ(buzzed.size(), 1u);
  // The recorder saw only the 20, while the count in Haptics takes in the 40 that went to the
  // other vibrator.
  EXPECT_EQ(haptics.recordingVibrator()->pulseCount(), 1);
  EXPECT_EQ(haptics.pulses(), 2) << "the count holds whichever vibrator buzzed";
}

TEST(RecordingVibrator, KeepsOnlyTheLatestPulses) {
  RecordingVibrator vibrator;
  for (int32_t i = 1; i <= static_cast<int32_t>(RecordingVibrator::kHistoryLength) + 3; ++i)
    vibrator.Vibrate(i);
  EXPECT_EQ(vibrator.history().size(), RecordingVibrator::kHistoryLength);
  // Three pulses more than the history holds push out the oldest three, 1, 2 and 3, so 4 is now
  // first; pulseCount still includes them.
  EXPECT_EQ(vibrator.history().front(), 4);
  EXPECT_EQ(vibrator.pulseCount(), static_cast<int32_t>(RecordingVibrator::kHistoryLength) + 3);
}

}  // namespace
}  // namespace sky
