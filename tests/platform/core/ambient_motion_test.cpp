#include "platform/core/ambient_motion.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The frames of a second at 60 a second in which motion for show moves (does not hold).
int MovingFrames(World& world, int stepsEach) {
  int moving = 0;
  for (int i = 0; i < 60; ++i) {
    world.Step(kFrame);
    moving += !world.System<AmbientMotion>().Holds(stepsEach);
  }
  return moving;
}

TEST(AmbientMotion, MovesEveryFrameUnlessUnattended) {
  World world;
  EXPECT_EQ(MovingFrames(world, 1), 60);
  EXPECT_EQ(world.System<AmbientMotion>().SecondsToNextStep(), 0.0);
}

struct StepCase {
  int stepsEach;
  int moving;  // frames of a second
};

class AmbientMotionSteps : public ::testing::TestWithParam<StepCase> {};

// While unattended it moves once a step of a tenth of a second, or once every few steps.
TEST_P(AmbientMotionSteps, WhileUnattendedMovesOnlyAtItsSteps) {
  World world;
  world.Step(kFrame);
  world.System<AmbientMotion>().SetUnattended(true);
  EXPECT_EQ(MovingFrames(world, GetParam().stepsEach), GetParam().moving);
}

INSTANTIATE_TEST_SUITE_P(Cases, AmbientMotionSteps,
                         ::testing::Values(StepCase{1, 10}, StepCase{5, 2}, StepCase{0, 10}));

TEST(AmbientMotion, TellsHowLongUntilItsNextStep) {
  World world;
  AmbientMotion& motion = world.System<AmbientMotion>();
  motion.SetUnattended(true);
  for (int i = 0; i < 4; ++i) world.Step(0.01f);
  EXPECT_NEAR(motion.SecondsToNextStep(), 0.06, 1e-6);
  EXPECT_TRUE(motion.Holds());
  world.Step(0.07f);
  EXPECT_NEAR(motion.SecondsToNextStep(), 0.09, 1e-6);
  EXPECT_FALSE(motion.Holds()) << "a step began in this frame";
}

}  // namespace
}  // namespace sky
