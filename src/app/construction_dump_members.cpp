/*
 * Builds the "construction" member of a state dump by reading the live objects of the construction
 * scene. It starts at ConstructionManager::Instance() and reaches the tower, the drone and the
 * spawner through the manager's references. Without a manager the whole member is null; when one
 * of those parts is gone only its own fields are null, so the keys stay the same and an absent
 * part differs from a zero.
 */
#include "app/construction_dump_members.h"

#include <glm/vec3.hpp>

#include "app/state_dump.h"
#include "construction/construction_manager.h"
#include "construction/drone_block_spawner.h"
#include "construction/drone_movement_controller.h"
#include "construction/tower_manager.h"
#include "construction_view/camera_and_drone_mover.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_image.h"

namespace sky {
namespace {

nlohmann::json Vector(glm::vec3 v) {
  return nlohmann::json::array({v.x, v.y, v.z});
}

// The switch has no default, which lets a compiler warn when a new state lacks a name; a value
// outside the enum gives "Unknown".
const char* StateName(DroneState state) {
  switch (state) {
    case DroneState::MovingTo2:
      return "MovingTo2";
    case DroneState::MovingBetween2And3:
      return "MovingBetween2And3";
    case DroneState::MovingTo4:
      return "MovingTo4";
    case DroneState::ReturningTo1:
      return "ReturningTo1";
  }
  return "Unknown";
}

// Lit lives as the player sees them: life images not turned black.
int LivesLit(const ConstructionManager& manager) {
  // Compared exactly, alpha included, so a black image that is partly transparent still counts as
  // lit. References that hold no image are not counted.
  const Color black(0.0f, 0.0f, 0.0f, 1.0f);
  int lit = 0;
  for (const Ref<UIImage>& life : manager.lifeImages)
    if (const UIImage* image = life.get(); image && image->color() != black) ++lit;
  return lit;
}

// Prefers the camera held by the CameraAndDroneMover and falls back to the main camera when there
// is no such object or its transform is gone. Null when neither is found.
nlohmann::json CameraPosition(World& world) {
  if (const CameraAndDroneMover* rig = world.FindFirst<CameraAndDroneMover>())
    if (const Transform* camera = rig->cameraTransform.get()) return Vector(camera->position());
  if (const Camera* camera = Camera::Main(world)) return Vector(camera->transform().position());
  return nullptr;
}

nlohmann::json Construction(World& world) {
  const ConstructionManager* manager = ConstructionManager::Instance();
  if (!manager) return nullptr;
  nlohmann::json c = {
      {"totalBlocks", manager->totalBlocks}, {"missCount", manager->missCount},
      {"maxMisses", manager->maxMisses},     {"done", manager->done},
      {"livesLit", LivesLit(*manager)},      {"cameraPosition", CameraPosition(world)},
  };
  const TowerManager* tower = manager->towerManager.get();
  c["placedBlocks"] = tower ? nlohmann::json(tower->placedBlocks.size()) : nlohmann::json(nullptr);
  // Stays [] for a tower without blocks; without a tower null is stored instead.
  nlohmann::json qualities = nlohmann::json::array();
  if (tower)
    for (float q : tower->blockQualities) qualities.push_back(q);
  c["blockQualities"] = tower ? qualities : nlohmann::json(nullptr);
  c["shakeAmplitude"] = tower ? nlohmann::json(tower->shakeAmplitude()) : nlohmann::json(nullptr);
  const DroneMovementController* drone = manager->droneMovementController.get();
  c["droneState"] = drone ? nlohmann::json(StateName(drone->currentState)) : nlohmann::json(nullptr);
  c["dronePosition"] = drone ? Vector(drone->transform().position()) : nlohmann::json(nullptr);
  const DroneBlockSpawner* spawner = manager->spawner.get();
  const Entity* hanging = spawner ? spawner->currentBlock() : nullptr;
  // The pointer can still name an entity already marked destroyed, so both are tested: false means
  // no block hangs, null means there is no spawner.
  c["blockHanging"] = spawner ? nlohmann::json(hanging && !hanging->destroyed()) : nlohmann::json(nullptr);
  c["spawnerStage"] = spawner ? nlohmann::json(spawner->currentStage) : nlohmann::json(nullptr);
  return c;
}

}  // namespace

void ConstructionDumpMembers::Add(StateDump& dump) {
  dump.Set("construction", Construction);
}

}  // namespace sky
