/*
 * Flies the drone in a loop: out to one end of the sweep, back and forth between points 2 and 3
 * until OnBlockDropped, away to point 4, then a jump to near point 1 with a new block. OnFrame
 * moves by currentState, OnArrived picks the next state of a straight leg, and CheckState then
 * sets that leg's target, so it must follow each change of state. A separate routine samples the
 * direction of flight.
 */
#include "construction/drone_movement_controller.h"

#include <glm/geometric.hpp>

#include "construction/drone_block_spawner.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"

namespace sky {

namespace {

constexpr double kDirectionSampleSeconds = 0.1;
constexpr float kMinSampledDistance = 0.00001f;
constexpr float kReturnOffsetRange = 3.0f;

}  // namespace

void DroneMovementController::OnSetUp() {
  if (!point1 || !point2 || !point3 || !point4) {
    Log::Error("DroneMovementController: Points not assigned.");
    SetEnabled(false);
    return;
  }
  transform().SetLocalPosition(point1->localPosition());
  SpawnBlock();
  currentState = DroneState::MovingTo2;
  CheckState();
  StartRoutine(CalculateMovementDirection());
}

void DroneMovementController::OnFrame() {
  // A waypoint removed after set-up stops the flight instead of reading a dead link.
  if (!point1 || !point2 || !point3 || !point4) return;
  if (currentState == DroneState::MovingBetween2And3)
    MoveBetweenPoints(point2->localPosition(), point3->localPosition(), moveSpeedBetween);
  else
    MoveToTarget(moveSpeedTravel);
}

// Entering MovingTo2 takes a new draw for the side, even if the drone is already in that state.
void DroneMovementController::SetState(DroneState newState) {
  currentState = newState;
  CheckState();
}

// Each call starts the sequence over from the seed, so the same seed repeats the same sides and
// return offsets.
void DroneMovementController::UseOwnDraws(uint64_t seed) {
  ownDraws_.emplace(seed);
}

Random& DroneMovementController::Draws() {
  return ownDraws_ ? *ownDraws_ : world().random();
}

// A drop counts only during the sweep; in the other states the flight goes on unchanged.
void DroneMovementController::OnBlockDropped() {
  if (currentState != DroneState::MovingBetween2And3) return;
  currentState = DroneState::MovingTo4;
  CheckState();
}

void DroneMovementController::MoveToTarget(float speed) {
  const float step = speed * world().time().deltaTime;
  const glm::vec3 position = StepToward(transform().localPosition(), currentTarget, step);
  transform().SetLocalPosition(position);
  if (glm::distance(position, currentTarget) <= arriveThreshold) OnArrived();
}

void DroneMovementController::MoveBetweenPoints(glm::vec3 from, glm::vec3 to, float speed) {
  const glm::vec3 target = movingToPoint3 ? to : from;
  // The share of the sweep still ahead, which the curve turns into a speed factor: with the points
  // 10 apart and 4 to go, it is read at 0.4.
  const float remaining = glm::distance(transform().localPosition(), target) / glm::distance(from, to);
  const float factor = speedCurveTravel.Evaluate(remaining);
  const float step = world().time().deltaTime * speed * factor;
  const glm::vec3 position = StepToward(transform().localPosition(), target, step);
  transform().SetLocalPosition(position);
  if (glm::distance(position, target) <= arriveThreshold) movingToPoint3 = !movingToPoint3;
}

void DroneMovementController::OnArrived() {
  switch (currentState) {
    case DroneState::MovingTo2:
      // The sweep first heads for the end the drone did not arrive at.
      movingToPoint3 = !startFromPoint3;
      currentState = DroneState::MovingBetween2And3;
      CheckState();
      break;
    case DroneState::MovingTo4:
      currentState = DroneState::ReturningTo1;
      CheckState();
      break;
    case DroneState::ReturningTo1: {
      const float offset = Draws().Range(-kReturnOffsetRange, kReturnOffsetRange);
      transform().SetLocalPosition(point1->localPosition() + glm::vec3(offset, 0.0f, 0.0f));
      // The drone is moved first, so the new block hangs at the new place and the jump does not
      // carry it.
      SpawnBlock();
      currentState = DroneState::MovingTo2;
      CheckState();
      break;
    }
    // Not reached from OnFrame: the sweep turns round inside MoveBetweenPoints and ends through
    // OnBlockDropped or SetState.
    case DroneState::MovingBetween2And3:
      break;
  }
}

void DroneMovementController::CheckState() {
  switch (currentState) {
    case DroneState::MovingTo2:
      if (!point2 || !point3) return;
      // Either end of the sweep with equal chance; a draw of exactly 0.5 picks point 3.
      if (Draws().Value() > 0.5f) {
        currentTarget = point2->localPosition();
        startFromPoint3 = false;
      } else {
        currentTarget = point3->localPosition();
        startFromPoint3 = true;
      }
      break;
    case DroneState::MovingBetween2And3:
      break;
    case DroneState::MovingTo4:
    case DroneState::ReturningTo1:
      // Both states aim at point 4, so ReturningTo1 normally arrives on the next frame and
      // OnArrived makes the jump to point 1.
      if (point4) currentTarget = point4->localPosition();
      break;
  }
}

void DroneMovementController::SpawnBlock() {
  if (DroneBlockSpawner* spawner = dSpawner.get()) spawner->SpawnNewBlock();
}

Routine DroneMovementController::CalculateMovementDirection() {
  for (;;) {
    const glm::vec3 position = transform().localPosition();
    const glm::vec3 moved = position - lastPosition;
    const float length = glm::length(moved);
    // A unit vector, or zero when the drone has hardly moved, which also avoids dividing by a
    // length near zero. A sample that spans the jump to point 1 includes that jump.
    movementDirection = length > kMinSampledDistance ? moved / length : glm::vec3(0.0f);
    lastPosition = position;
    co_await WaitSeconds(kDirectionSampleSeconds);
  }
}

}  // namespace sky
