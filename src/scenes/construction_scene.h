#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/math/keyframed_curve.h"

namespace sky {

class Entity;
class Transform;
class World;

// "ConstructionScene", built in code: the persistent objects, the construction flow, the tower on
// its plinth over the floor, the drone rig with its waypoints, spawner and drop, the camera and its
// rig, the light, the backdrop, the HUD and the result window, with the links and values the scene
// sets. Objects carry the names of the scene contract.
//
// Layout in world units. The plinth's top is at kTowerRootPosition.y; a block is one unit high, so
// the n-th landed block rests with its centre at kTowerRootPosition.y + 0.5 + (n - 1). The drone
// sweeps along X in its rig, and its block hangs kSpawnDrop below it, kDropHeight above the centre
// it will rest at; every landed block lifts rig and camera by its height, so that gap stays.
class ConstructionScene {
 public:
  static constexpr glm::vec3 kTowerRootPosition{0.0f, 0.5f, 0.0f};
  static constexpr float kDropHeight = 3.0f;
  static constexpr float kSpawnDrop = 1.2f;
  static constexpr glm::vec3 kRigStart{0.0f, kTowerRootPosition.y + 0.5f + kDropHeight + kSpawnDrop, 0.0f};
  // Waypoints in the rig: a start above the sweep, the sweep's two ends, and the exit straight up,
  // close enough that the drone is back with the next block well within the spawner's 1.5 s.
  static constexpr glm::vec3 kPoint1{0.0f, 3.0f, 0.0f};
  static constexpr glm::vec3 kPoint2{-3.2f, 0.0f, 0.0f};
  static constexpr glm::vec3 kPoint3{3.2f, 0.0f, 0.0f};
  static constexpr glm::vec3 kPoint4{0.0f, 4.0f, 0.0f};
  static constexpr float kSweepSpeed = 2.0f;
  static constexpr float kTravelSpeed = 5.0f;
  // The throw along the drone's motion, units per second: a block falls kDropHeight in about 0.69 s,
  // so it lands about 1.4 units ahead of where it was let go, a lead the player learns.
  static constexpr float kDropForceMultiplier = 2.0f;

  static constexpr glm::vec3 kCameraPosition{0.0f, 6.5f, 15.0f};
  static constexpr glm::vec3 kCameraEuler{10.0f, 180.0f, 0.0f};  // looks along -Z, a little down
  static constexpr float kFieldOfView = 60.0f;

  static void Build(World& world);
  // --construct: loads the scene with the pending construction of `blocks` blocks of `typeIndex` on
  // cell 0,0, planned at the economy's citizens a block. False, with an error line, when it cannot.
  static bool StartWithPending(World& world, int32_t typeIndex, int32_t blocks);

  // The sweep's speed factor over the part of the sweep still to go: slow at both ends, full speed
  // in the middle, never zero.
  static KeyframedCurve SweepCurve();

 private:
  struct Parts;
  static void BuildSite(World& world, Parts& p);
  static void BuildDrone(World& world, Parts& p);
  static void BuildCamera(World& world, Parts& p);
  static void BuildBackdrop(World& world, Parts& p);
  static void BuildHud(World& world, Parts& p);
  static void BuildResultWindow(World& world, Parts& p);
  static void BuildDropFeedback(World& world, Parts& p);
  static void BuildPerfectStreak(World& world, Parts& p);
  static void BuildTowerShare(World& world, Parts& p, Entity& panel, Transform& card);
  static void BuildSettingsWindow(World& world, Parts& p);
  static void Link(Parts& p);
};

}  // namespace sky
