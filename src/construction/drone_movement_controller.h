#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"
#include "platform/math/keyframed_curve.h"

namespace sky {

class DroneBlockSpawner;

// The drone's flight state; the tower allows a drop only in MovingBetween2And3.
enum class DroneState : int32_t {
  MovingTo2 = 0,           // from point 1 to the first end of the sweep (point 2 or point 3)
  MovingBetween2And3 = 1,  // sweeping; a block may be dropped
  MovingTo4 = 2,           // leaving after a drop
  ReturningTo1 = 3,        // at point 4, about to jump back to point 1
};

// Flies the drone around its four waypoints, sweeping between points 2 and 3 until a block is
// dropped, and samples the direction of its own motion every 0.1 s for the throw. Works in the
// local coordinates of the drone's parent: the waypoints must share that parent.
class DroneMovementController : public ComponentOf<DroneMovementController> {
 public:
  // Waypoints
  Ref<Transform> point1;
  Ref<Transform> point2;
  Ref<Transform> point3;
  Ref<Transform> point4;
  // Speeds
  float moveSpeedBetween = 2.0f;
  float moveSpeedTravel = 5.0f;
  // Interpolation Settings
  float arriveThreshold = 0.1f;
  Ref<DroneBlockSpawner> dSpawner;
  // Speed Curves: factor on the sweep speed over the part of the sweep still to go (1 -> 0).
  KeyframedCurve speedCurveTravel;

  // Run-time state.
  DroneState currentState = DroneState::MovingTo2;
  bool movingToPoint3 = true;
  glm::vec3 currentTarget{0.0f};
  glm::vec3 lastPosition{0.0f};
  glm::vec3 movementDirection{0.0f};
  bool startFromPoint3 = false;

  void OnSetUp() override;
  void OnFrame() override;

  void SetState(DroneState newState);
  // Ends the sweep after a release; ignored in any other state.
  void OnBlockDropped();
  // The drone's draws (its return offset, the end it sweeps from first) come from a generator of its
  // own from here on, seeded with `seed`: a tower of the day flies the same for everyone. Until then
  // they come from the game's generator.
  void UseOwnDraws(uint64_t seed);
  glm::vec3 GetMovementDirection() const { return movementDirection; }

 private:
  Random& Draws();
  void MoveToTarget(float speed);
  void MoveBetweenPoints(glm::vec3 from, glm::vec3 to, float speed);
  void OnArrived();
  void CheckState();
  void SpawnBlock();
  Routine CalculateMovementDirection();
  std::optional<Random> ownDraws_;
};

}  // namespace sky
