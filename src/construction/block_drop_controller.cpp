/*
 * Releases the hanging block on a tap or key press while the TowerManager allows drops. The
 * release detaches the block, hands it to physics with a throw velocity, stores that flight in its
 * BlockCollisionHandler, and then informs the tower and the drone. From then on the handler
 * decides from contacts how the block ends.
 */
#include "construction/block_drop_controller.h"

#include <optional>

#include "construction/block_collision_handler.h"
#include "construction/drone_block_spawner.h"
#include "construction/drone_movement_controller.h"
#include "construction/drop_prediction.h"
#include "construction/tower_manager.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/event_system.h"
#include "platform/ui/keyboard_focus.h"

namespace sky {

void BlockDropController::OnCreate() {
  DroneBlockSpawner* own = entity().Get<DroneBlockSpawner>();
  if (!own) own = &entity().Add<DroneBlockSpawner>();
  spawner_ = Ref<DroneBlockSpawner>(own);
}

void BlockDropController::OnFrame() {
  // A tap outside the UI, or the keyboard's Enter or Space with no button focused.
  const bool tapped = InputOf(world()).state().pressBegan && !world().System<EventSystem>().IsPointerOverUI();
  if (!tapped && !world().System<KeyboardFocus>().primaryPressed()) return;
  TowerManager* tower = TowerManager::Instance();
  if (!tower || !tower->DropEnabled()) return;
  DropCurrentBlock();
}

void BlockDropController::DropCurrentBlock() {
  DroneBlockSpawner* own = spawner_.get();
  Entity* block = own ? own->GetCurrentBlock() : nullptr;
  if (!block || block->destroyed()) return;

  // Detached before the flight is recorded, so the drone's further motion no longer carries the
  // block.
  block->transform().SetParent(nullptr, true);
  std::optional<BlockCollisionHandler::Flight> flight;
  if (RigidBody* body = block->Get<RigidBody>()) {
    body->SetKinematic(false);
    // Without a drone to follow, the block falls straight down.
    const DroneMovementController* drone = droneMover.get();
    const glm::vec3 d = drone ? drone->GetMovementDirection() : glm::vec3(0.0f);
    // Added before the flight is recorded below, since its starting velocity must include the
    // throw.
    body->AddVelocityChange(DropPrediction::ThrowVelocity(d, dropForceMultiplier));
    // A body without gravity gets no flight, and its handler then judges the block by its own
    // position.
    if (body->useGravity)
      flight = BlockCollisionHandler::Flight{block->transform().position(), body->velocity(),
                                             world().System<PhysicsWorld>().gravity()};
  }
  if (BoxCollider* collider = block->Get<BoxCollider>()) collider->SetEnabled(true);
  BlockCollisionHandler* handler = block->Get<BlockCollisionHandler>();
  if (!handler) handler = &block->Add<BlockCollisionHandler>();
  // Assigned even when empty, so a handler already on the block keeps no earlier flight.
  handler->flight = flight;
  if (TowerManager* tower = TowerManager::Instance()) tower->RegisterNewFlyingBlock(block);
  if (DroneMovementController* drone = droneMover.get()) drone->OnBlockDropped();
}

}  // namespace sky
