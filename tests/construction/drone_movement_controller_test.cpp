/*
 * Tests the drone's cycle: from point 1 to one end of the sweep, back and forth between points 2
 * and 3, off to point 4 once the block is dropped, then a jump back near point 1 where the next
 * block hangs. Each test builds a world with a block library and a drone rig, and the first step
 * performs the drone's set-up. PlaceInSweep then puts the drone straight into the sweep where a
 * test does not care how it got there. Positions are local to the rig, and time moves in frames of
 * a sixtieth of a second.
 */
#include "construction/drone_movement_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <set>

#include "construction/construction_test_parts.h"
#include "construction/drone_block_spawner.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sky {
namespace {

using testing::DroneRig;
using testing::MakeDroneRig;
using testing::MakeLibrary;
using testing::StepFrames;

// Wide enough for float rounding over a few steps, yet far below one frame of travel, which is
// 2/60 = 0.033 units at the sweep's base speed.
constexpr float kTolerance = 1e-4f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Steps until the predicate holds; false when it never did within the frame budget.
template <class Pred>
bool StepUntil(World& world, Pred pred, int maxFrames = 2000) {
  // The predicate is tested before each step, so a condition that already holds costs no frame.
  // The default budget of 2000 frames is about 33 s of game time.
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    world.Step(testing::kFrame);
  }
  // The loop ends with a step, so the state that step produced still has to be tested.
  return pred();
}

TEST(DroneMovementController, SetUpStandsOnPoint1WithTheFirstBlockHungAndHeadsForASweepEnd) {
  World world;
  MakeLibrary(world);
  DroneRig r = MakeDroneRig(world);
  r.drone->moveSpeedTravel = 0.0f;  // hold still so the set-up pose shows
  world.Step(testing::kFrame);

  EXPECT_EQ(r.Local(), DroneRig::kPoint1);
  ExpectNear(r.droneObject->transform().position(), DroneRig::kRigPosition + DroneRig::kPoint1);
  ASSERT_NE(r.spawner->currentBlock(), nullptr);
  EXPECT_EQ(r.spawner->currentBlock()->name(), "First");
  EXPECT_EQ(r.drone->currentState, DroneState::MovingTo2);
  // The state is called MovingTo2 whichever end was drawn. Only startFromPoint3 and currentTarget
  // tell where the drone is really heading.
  const glm::vec3 expectedTarget = r.drone->startFromPoint3 ? DroneRig::kPoint3 : DroneRig::kPoint2;
  EXPECT_EQ(r.drone->currentTarget, expectedTarget);
}

TEST(DroneMovementController, MissingWaypointStopsTheDroneWithOneErrorLine) {
  for (int missing = 0; missing < 4; ++missing) {
    SCOPED_TRACE(missing);
    World world;
    MakeLibrary(world);
    DroneRig r = MakeDroneRig(world);
    // These point at the controller's own links, so a reset through the array clears that waypoint
    // before the first step reads it.
    Ref<Transform>* links[4] = {&r.drone->point1, &r.drone->point2, &r.drone->point3, &r.drone->point4};
    links[missing]->reset();
    // A place of its own for the drone, so that a jump to a waypoint or the start of a flight
    // would show up in the position check below.
    r.droneObject->transform().SetLocalPosition(glm::vec3(0.5f, 0.0f, 0.0f));
    LogCapture log;
    StepFrames(world, 30);

    // Thirty frames must still give a single line, which holds because the drone disables itself
    // instead of checking again in each frame.
    EXPECT_EQ(log.Count(LogLevel::Error, "DroneMovementController: Points not assigned."), 1);
    EXPECT_FALSE(r.drone->enabled());
    EXPECT_EQ(r.Local(), glm::vec3(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(r.drone->currentState, DroneState::MovingTo2);
    EXPECT_EQ(r.spawner->currentStage, 0);
    EXPECT_EQ(r.drone->PendingRoutines(), 0);
  }
}

TEST(DroneMovementController, SweepFirstHeadsForTheEndTheDroneDidNotArriveAt) {
  // Collects both values of the random draw. Sixteen fixed seeds keep the run repeatable while
  // giving each end a chance to come up.
  std::set<bool> startsSeen;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(seed);
    World world(WorldConfig{seed});
    MakeLibrary(world);
    DroneRig r = MakeDroneRig(world);
    world.Step(testing::kFrame);
    const bool fromPoint3 = r.drone->startFromPoint3;
    startsSeen.insert(fromPoint3);
    const glm::vec3 arrivedAt = fromPoint3 ? DroneRig::kPoint3 : DroneRig::kPoint2;
    const glm::vec3 otherEnd = fromPoint3 ? DroneRig::kPoint2 : DroneRig::kPoint3;

    ASSERT_TRUE(StepUntil(world, [&] { return r.drone->currentState == DroneState::MovingBetween2And3; }));
    EXPECT_LE(glm::distance(r.Local(), arrivedAt), r.drone->arriveThreshold);
    // Arriving at point 3 means sweeping toward point 2 first, and the other way round, hence the
    // negation.
    EXPECT_EQ(r.drone->movingToPoint3, !fromPoint3);

    const bool heading = r.drone->movingToPoint3;
    // The flag flips only on reaching the end being headed for, so the drone's position at the
    // flip shows which end that was.
    ASSERT_TRUE(StepUntil(world, [&] { return r.drone->movingToPoint3 != heading; }));
    EXPECT_LE(glm::distance(r.Local(), otherEnd), r.drone->arriveThreshold);
  }
  // Both ends are drawn.
  EXPECT_EQ(startsSeen.size(), 2u);
}

TEST(DroneMovementController, FlatCurveSweepsAtTheBaseSpeed) {
  World world;
  MakeLibrary(world);
  DroneRig r = MakeDroneRig(world);
  world.Step(testing::kFrame);
  r.PlaceInSweep(DroneRig::kPoint2, /*towardPoint3=*/true);
  StepFrames(world, 60);  // 1 s at 2 units per second
  // The default curve leaves the speed alone: 60 frames of 2/60 units add up to 2 units along x.
  EXPECT_NEAR(r.Local().x, DroneRig::kPoint2.x + 2.0f, 1e-3f);
  EXPECT_EQ(r.Local().y, 0.0f);
}

TEST(DroneMovementController, CurveFallingToZeroSlowsTowardTheEndAndTurnsWithinTheThreshold) {
  World world;
  MakeLibrary(world);
  DroneRig r = MakeDroneRig(world);
  // The curve is read at the share of the sweep still to go, so this line from (0, 0) to (1, 1)
  // makes the speed shrink with the remaining distance.
  r.drone->speedCurveTravel = KeyframedCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  world.Step(testing::kFrame);
  r.PlaceInSweep(DroneRig::kPoint2, /*towardPoint3=*/true);
  // A fresh sweep starts at full speed: t = 1.
  world.Step(testing::kFrame);
  EXPECT_NEAR(r.Local().x - DroneRig::kPoint2.x, 2.0f / 60.0f, 1e-5f);

  // Larger than any step the drone can take here, as the first one is 2/60 = 0.033 units, so the
  // first comparison passes.
  float lastStep = 1.0f;
  float previousX = r.Local().x;
  int frames = 0;
  // The frame cap keeps a drone that never turns from hanging the test; the assertion after the
  // loop then fails instead.
  while (r.drone->movingToPoint3 && frames++ < 5000) {
    world.Step(testing::kFrame);
    const float step = r.Local().x - previousX;
    previousX = r.Local().x;
    EXPECT_LT(step, lastStep);  // ever slower toward the end
    lastStep = step;
  }
  ASSERT_FALSE(r.drone->movingToPoint3);
  const float left = DroneRig::kPoint3.x - r.Local().x;
  EXPECT_GT(left, 0.0f);  // it never reaches the end itself
  EXPECT_LE(left, 0.1f);
  world.Step(testing::kFrame);
  EXPECT_LT(r.Local().x, previousX);  // and heads back
}

TEST(DroneMovementController, DropRequestOutsideTheSweepKeepsTheState) {
  World world;
  MakeLibrary(world);
  DroneRig r = MakeDroneRig(world);
  world.Step(testing::kFrame);
  // In each of these states the request must be ignored, leaving both state and target as they
  // were. The same call from the sweep, further down, is the one that sends the drone to point 4.
  for (DroneState state : {DroneState::MovingTo2, DroneState::MovingTo4, DroneState::ReturningTo1}) {
    r.drone->currentState = state;
    const glm::vec3 target = r.drone->currentTarget;
    r.drone->OnBlockDropped();
    EXPECT_EQ(r.drone->currentState, state);
    EXPECT_EQ(r.drone->currentTarget, target);
  }
  r.PlaceInSweep(glm::vec3(0.0f), true);
  r.drone->OnBlockDropped();
  EXPECT_EQ(r.drone->currentState, DroneState::MovingTo4);
  EXPECT_EQ(r.drone->currentTarget, DroneRig::kPoint4);
}

TEST(DroneMovementController, ReturnJumpsWithinThreeUnitsOfPoint1AndHangsTheNextBlock) {
  World world;
  MakeLibrary(world);
  DroneRig r = MakeDroneRig(world);
  // Eight cycles take the stage from 1 to 9, well inside a run of 20 middles, so each return hangs
  // a "Middle" and never the roof.
  r.spawner->middleBlockCount = 20;
  world.Step(testing::kFrame);
  std::set<float> offsets;
  for (int cycle = 0; cycle < 8; ++cycle) {
    SCOPED_TRACE(cycle);
    r.PlaceInSweep(glm::vec3(0.0f), true);
    // The block has to leave the spawner before the drone flies off, as it would in a real drop,
    // so that the slot is free for the next one.
    if (Entity* block = r.spawner->GetCurrentBlock()) world.Destroy(*block);
    r.drone->OnBlockDropped();
    const int stage = r.spawner->currentStage;
    ASSERT_TRUE(StepUntil(world, [&] { return r.drone->currentState == DroneState::ReturningTo1; }));
    EXPECT_LE(glm::distance(r.Local(), DroneRig::kPoint4), r.drone->arriveThreshold);
    // Reaching point 4 does not hang anything yet; the stage moves on only with the jump in the
    // next frame.
    EXPECT_EQ(r.spawner->currentStage, stage);
    // The return state lasts one frame, ending with the jump.
    world.Step(testing::kFrame);
    EXPECT_EQ(r.drone->currentState, DroneState::MovingTo2);
    const glm::vec3 local = r.Local();
    EXPECT_EQ(local.y, DroneRig::kPoint1.y);
    EXPECT_EQ(local.z, DroneRig::kPoint1.z);
    // The jump varies x alone, by up to 3 units either way, while y and z match point 1 exactly.
    EXPECT_LE(std::fabs(local.x - DroneRig::kPoint1.x), 3.0f);
    offsets.insert(local.x);
    EXPECT_EQ(r.spawner->currentStage, stage + 1);
    ASSERT_NE(r.spawner->currentBlock(), nullptr);
    EXPECT_EQ(r.spawner->currentBlock()->name(), "Middle");
  }
  // Eight jumps landing on one and the same x would mean the offset is not random.
  EXPECT_GT(offsets.size(), 1u);
}

TEST(DroneMovementController, MovementDirectionFollowsTheLastTenthOfASecond) {
  World world;
  MakeLibrary(world);
  DroneRig r = MakeDroneRig(world);
  world.Step(testing::kFrame);
  // The first sample measures from the origin of the parent space: point 1 lies along -X.
  ExpectNear(r.drone->GetMovementDirection(), glm::vec3(-1.0f, 0.0f, 0.0f));

  r.PlaceInSweep(DroneRig::kPoint2, /*towardPoint3=*/true);
  // Twenty frames are a third of a second, long enough for the samples taken before the drone was
  // placed here to drop out of the result.
  StepFrames(world, 20);
  ExpectNear(r.drone->GetMovementDirection(), glm::vec3(1.0f, 0.0f, 0.0f));

  // Standing still for a tenth of a second leaves no direction.
  r.drone->SetEnabled(false);
  // Fourteen frames are about 0.23 s. The first sample may still span some motion, but the next
  // covers a full tenth of a second at rest.
  StepFrames(world, 14);
  EXPECT_EQ(r.drone->GetMovementDirection(), glm::vec3(0.0f));
}

TEST(DroneMovementController, SetStateDuringTheSweepHeadsStraightForAnEndWithoutANewBlock) {
  World world;
  MakeLibrary(world);
  DroneRig r = MakeDroneRig(world);
  world.Step(testing::kFrame);
  // A start between the two ends leaves a clear direction to either of them, so the heading can be
  // checked whichever one is drawn.
  const glm::vec3 from(0.5f, 0.0f, 0.0f);
  r.PlaceInSweep(from, true);
  const int stage = r.spawner->currentStage;
  r.drone->SetState(DroneState::MovingTo2);
  EXPECT_EQ(r.Local(), from);
  // Entering MovingTo2 by SetState neither moves the drone to point 1 nor hangs a block, unlike
  // the return at the end of a cycle.
  EXPECT_EQ(r.spawner->currentStage, stage);
  const glm::vec3 target = r.drone->currentTarget;
  ASSERT_TRUE(target == DroneRig::kPoint2 || target == DroneRig::kPoint3);
  world.Step(testing::kFrame);
  const glm::vec3 moved = r.Local() - from;
  ExpectNear(glm::normalize(moved), glm::normalize(target - from));
  // One frame at the travel speed of 5 units per second is 0.083 units, against 0.033 at the
  // sweep's base speed, so the change of state takes effect at once.
  EXPECT_NEAR(glm::length(moved), 5.0f / 60.0f, 1e-5f);
}

}  // namespace
}  // namespace sky
