/*
 * Exercises UtcClock as a simulated time, moved by World::Step or Advance, and as the real clock,
 * optionally shifted to run on from a chosen moment. Real-time checks use wide bounds because time
 * passes between two readings.
 */
#include "platform/core/utc_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/core/world.h"

namespace sky {
namespace {

using std::chrono::duration;

const UtcTime kStart = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + std::chrono::hours{9};

double SecondsSince(const UtcClock& clock, UtcTime start) {
  return duration<double>(clock.Now() - start).count();
}

TEST(UtcClock, SimulatedClockAdvancesWithGameTimeWithoutDrift) {
  World world;
  world.clock().Simulate(kStart);
  // An hour of frames at 60 fps: the per-frame rounding to microseconds must not add up.
  for (int i = 0; i < 216000; ++i) world.Step(1.0f / 60.0f);
  // A frame is 16666.67 microseconds. Dropping the fraction each time would lose about 0.14 s over
  // the 216000 frames, far outside the 1 ms allowed.
  EXPECT_NEAR(SecondsSince(world.clock(), kStart), world.time().time, 1e-3);
}

TEST(UtcClock, SimulatedClockMovesBothWaysAndIgnoresNonFiniteSteps) {
  UtcClock clock;
  clock.Simulate(kStart);
  EXPECT_TRUE(clock.simulated());
  EXPECT_EQ(clock.Now(), kStart);
  clock.Advance(3600.0);
  EXPECT_EQ(clock.Now(), kStart + std::chrono::hours{1});
  clock.Advance(-7200.0);
  EXPECT_EQ(clock.Now(), kStart - std::chrono::hours{1});
  clock.Advance(std::numeric_limits<double>::quiet_NaN());
  clock.Advance(std::numeric_limits<double>::infinity());
  EXPECT_EQ(clock.Now(), kStart - std::chrono::hours{1});
}

TEST(UtcClock, RealClockIgnoresAdvance) {
  UtcClock clock;
  EXPECT_FALSE(clock.simulated());
  const UtcTime before = UtcClock::RealNow();
  clock.Advance(1e6);
  // A million seconds is over 277 hours, so an Advance that took effect would break this bound.
  EXPECT_LT(clock.Now() - before, std::chrono::hours{1});
}

TEST(UtcClock, RealClockFromAMomentRunsOnFromIt) {
  UtcClock clock;
  clock.UseRealClockFrom(kStart);
  EXPECT_FALSE(clock.simulated());
  const double since = SecondsSince(clock, kStart);
  EXPECT_GE(since, 0.0);
  EXPECT_LT(since, 60.0);
  clock.UseRealClock();
  // Returning to the plain real clock must also drop the shift to kStart.
  EXPECT_LT(clock.Now() - UtcClock::RealNow(), std::chrono::seconds{60});
}

}  // namespace
}  // namespace sky
