#pragma once

// Small building pieces for the construction tests: box meshes, block templates, a one-type
// catalogue and a drone rig with its four waypoints.

#include <cmath>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "city_data/building_type_library.h"
#include "construction/block_drop_controller.h"
#include "construction/drone_block_spawner.h"
#include "construction/drone_movement_controller.h"
#include "platform/core/world.h"
#include "platform/math/keyframed_curve.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"
#include "scene_names/scene_names.h"

namespace sky::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

inline void StepFrames(World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.Step(kFrame);
}

// Whole frames of 1/60 s covering the given game time.
inline void StepSeconds(World& world, double seconds) {
  StepFrames(world, static_cast<int>(std::ceil(seconds * 60.0 - 1e-9)));
}

inline std::shared_ptr<const Mesh> BoxMesh(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f)) {
  return std::make_shared<const Mesh>(Mesh::Box(size, center));
}

// A block as the catalogue holds it: an inactive template with a box mesh, a drawer, a body and a
// collider fitted to the mesh.
inline Entity& MakeBlockTemplate(World& world, const std::string& name, Transform* parent,
                                 glm::vec3 size = glm::vec3(2.0f, 1.0f, 2.0f),
                                 glm::vec3 meshCenter = glm::vec3(0.0f)) {
  Entity& block = world.Create(name, parent);
  block.SetActive(false);
  block.Add<MeshHolder>(BoxMesh(size, meshCenter));
  block.Add<MeshDrawer>();
  block.Add<RigidBody>();
  block.Add<BoxCollider>(size, meshCenter);
  return block;
}

// A persistent catalogue with one building type whose templates are named "First", "Middle" and
// "Roof".
inline BuildingTypeLibrary& MakeLibrary(World& world, glm::vec3 blockSize = glm::vec3(2.0f, 1.0f, 2.0f)) {
  Entity& object = world.Create("Catalogue");
  BuildingTypeLibrary& library = object.Add<BuildingTypeLibrary>();
  library.firstBlocks.push_back(
      Ref<Entity>(MakeBlockTemplate(world, "First", &object.transform(), blockSize)));
  library.middleBlocks.push_back(
      Ref<Entity>(MakeBlockTemplate(world, "Middle", &object.transform(), blockSize)));
  library.roofBlocks.push_back(Ref<Entity>(MakeBlockTemplate(world, "Roof", &object.transform(), blockSize)));
  return library;
}

// A drone under a rig object, with its waypoints beside it under the same parent (local
// coordinates), a spawn point under the drone, and the spawner and drop controller on the drone.
struct DroneRig {
  static constexpr glm::vec3 kRigPosition{0.0f, 10.0f, 0.0f};
  static constexpr glm::vec3 kPoint1{-7.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 kPoint2{-2.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 kPoint3{2.0f, 0.0f, 0.0f};
  static constexpr glm::vec3 kPoint4{7.0f, 0.0f, 0.0f};

  Entity* rig = nullptr;
  Entity* droneObject = nullptr;
  Transform* spawnPoint = nullptr;
  Transform* points[4] = {nullptr, nullptr, nullptr, nullptr};
  DroneMovementController* drone = nullptr;
  DroneBlockSpawner* spawner = nullptr;
  BlockDropController* dropper = nullptr;

  glm::vec3 Local() const { return droneObject->transform().localPosition(); }
  void PlaceInSweep(glm::vec3 localPosition, bool towardPoint3) const {
    droneObject->transform().SetLocalPosition(localPosition);
    drone->SetState(DroneState::MovingBetween2And3);
    drone->movingToPoint3 = towardPoint3;
  }
};

inline DroneRig MakeDroneRig(World& world) {
  DroneRig r;
  r.rig = &world.Create("DroneRig");
  r.rig->transform().SetPosition(DroneRig::kRigPosition);
  const glm::vec3 locals[4] = {DroneRig::kPoint1, DroneRig::kPoint2, DroneRig::kPoint3, DroneRig::kPoint4};
  for (int i = 0; i < 4; ++i) {
    Entity& point = world.Create("Point" + std::to_string(i + 1), &r.rig->transform());
    point.transform().SetLocalPosition(locals[i]);
    r.points[i] = &point.transform();
  }
  r.droneObject = &world.Create(SceneNames::kDrone, &r.rig->transform());
  Entity& spawn = world.Create("SpawnPoint", &r.droneObject->transform());
  spawn.transform().SetLocalPosition(glm::vec3(0.0f, -1.0f, 0.0f));
  r.spawnPoint = &spawn.transform();

  r.spawner = &r.droneObject->Add<DroneBlockSpawner>();
  r.spawner->spawnPoint = Ref<Transform>(r.spawnPoint);
  r.dropper = &r.droneObject->Add<BlockDropController>();
  r.drone = &r.droneObject->Add<DroneMovementController>();
  for (int i = 0; i < 4; ++i) {
    Ref<Transform> link(r.points[i]);
    if (i == 0) r.drone->point1 = link;
    if (i == 1) r.drone->point2 = link;
    if (i == 2) r.drone->point3 = link;
    if (i == 3) r.drone->point4 = link;
  }
  r.drone->dSpawner = Ref<DroneBlockSpawner>(r.spawner);
  r.drone->speedCurveTravel = KeyframedCurve::Constant(0.0f, 1.0f, 1.0f);
  r.dropper->droneMover = Ref<DroneMovementController>(r.drone);
  return r;
}

}  // namespace sky::testing
