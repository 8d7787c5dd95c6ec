#include "backend/idle_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace sky {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Still frames at 60 a second until the pacer turns idle; the count of frames it took.
int FramesUntilIdle(IdlePacer& pacer) {
  int frames = 0;
  while (!pacer.idle() && frames < 1000) {
    pacer.Record(kFrame, false, false);
    ++frames;
  }
  return frames;
}

TEST(IdlePacer, AStillPictureWithNoInputTurnsIdleAfterHalfASecondAndWaitsForTenFramesASecond) {
  IdlePacer pacer;
  EXPECT_FALSE(pacer.idle());
  EXPECT_EQ(pacer.WaitSeconds(0.002), 0.0);
  EXPECT_EQ(FramesUntilIdle(pacer), 30);
  EXPECT_NEAR(pacer.WaitSeconds(0.002), IdlePacer::kIdleFrameSeconds - 0.002, 1e-12);
  // A frame that took longer than the idle period waits for nothing.
  EXPECT_EQ(pacer.WaitSeconds(0.25), 0.0);
}

TEST(IdlePacer, InputWakesItAtOnce) {
  IdlePacer pacer;
  FramesUntilIdle(pacer);
  pacer.Record(IdlePacer::kIdleFrameSeconds, false, true);
  EXPECT_FALSE(pacer.idle());
  EXPECT_EQ(pacer.WaitSeconds(0.0), 0.0);
  // And the half second starts again from there.
  EXPECT_EQ(FramesUntilIdle(pacer), 30);
}

struct WakeCase {
  const char* name;
  std::vector<bool> changes;  // pictureChanged of the idle frames that follow
  bool awake;
};

class IdlePacerWake : public ::testing::TestWithParam<WakeCase> {};

// An animation changes every frame and wakes the pacer: after a frame that changed, the next one
// comes soon to tell. A label that ticks once a second changes a single frame now and then and
// does not.
TEST_P(IdlePacerWake, OnlyChangesOnFramesInARowWakeIt) {
  IdlePacer pacer;
  FramesUntilIdle(pacer);
  for (bool changed : GetParam().changes) {
    const double wait = pacer.WaitSeconds(0.0);
    pacer.Record(wait, changed, false);
  }
  EXPECT_EQ(!pacer.idle(), GetParam().awake);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdlePacerWake,
                         ::testing::Values(WakeCase{"OneChange", {true}, false},
                                           WakeCase{"TwoInARow", {true, true}, true},
                                           WakeCase{"ChangesApart", {true, false, true, false, true}, false},
                                           WakeCase{"StillAfterChange", {true, false, false}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IdlePacer, AfterAChangeTheNextIdleFrameComesSoonAndThenTheRateResumes) {
  IdlePacer pacer;
  FramesUntilIdle(pacer);
  pacer.Record(IdlePacer::kIdleFrameSeconds, true, false);
  EXPECT_NEAR(pacer.WaitSeconds(0.004), IdlePacer::kProbeSeconds - 0.004, 1e-12);
  pacer.Record(IdlePacer::kProbeSeconds, false, false);
  EXPECT_TRUE(pacer.idle());
  EXPECT_NEAR(pacer.WaitSeconds(0.004), IdlePacer::kIdleFrameSeconds - 0.004, 1e-12);
}

// Motion for show goes in steps of a tenth of a second once nobody has been at the controls for half a
// second: a picture that changes only at those steps turns idle half a second later, and its idle
// frames come just after each step.
TEST(IdlePacer, APictureChangingInStepsOfTheIdlePeriodTurnsIdleOnceUnattended) {
  IdlePacer pacer;
  int frames = 0;
  // Every frame changes until nobody has been at the controls for half a second, then every sixth (a step of
  // 0.1 s at 60 a second).
  bool unattendedAt = false;
  while (!pacer.idle() && frames < 1000) {
    unattendedAt = unattendedAt || pacer.unattended();
    pacer.Record(kFrame, unattendedAt ? frames % 6 == 0 : true, false);
    ++frames;
  }
  EXPECT_EQ(frames, 61) << "half a second to turn unattended, half a second more of changes in steps";
  EXPECT_NEAR(pacer.WaitSeconds(0.003, 0.04), 0.04 + IdlePacer::kAfterStepSeconds - 0.003, 1e-12);
  // A step farther off than the idle period waits for the period.
  EXPECT_NEAR(pacer.WaitSeconds(0.0, 0.5), IdlePacer::kIdleFrameSeconds, 1e-12);
}

TEST(IdlePacer, ItIsUnattendedAfterHalfASecondWithoutInputWhateverThePictureDoes) {
  IdlePacer pacer;
  for (int i = 0; i < 29; ++i) pacer.Record(kFrame, true, false);
  EXPECT_FALSE(pacer.unattended());
  pacer.Record(kFrame, true, false);
  EXPECT_TRUE(pacer.unattended());
  EXPECT_FALSE(pacer.idle()) << "a picture that moves every frame stays awake";
  pacer.Record(kFrame, true, true);
  EXPECT_FALSE(pacer.unattended());
}

TEST(IdlePacer, AMovingPictureNeverTurnsIdle) {
  IdlePacer pacer;
  for (int i = 0; i < 600; ++i) pacer.Record(kFrame, i % 2 == 0, false);
  EXPECT_FALSE(pacer.idle());
}

}  // namespace
}  // namespace sky
