/*
 * Turns the contacts of a released block into a landing or a miss. The first touch only makes a
 * sound; while a contact lasts, the block is measured against the last entry of the TowerManager's
 * placedBlocks and either lands or starts its delayed removal. Landing freezes the block and hands
 * it to the TowerManager. Once tryDestroy is set, further contacts are ignored.
 */
#include "construction/block_collision_handler.h"

#include <cmath>

#include "construction/construction_manager.h"
#include "construction/drop_prediction.h"
#include "construction/tower_manager.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"
#include "sound/sound_manager.h"

namespace sky {

void BlockCollisionHandler::OnCreate() {
  if (!entity().Get<RigidBody>()) entity().Add<RigidBody>();
}

bool BlockCollisionHandler::IsTowerContact(const Entity& other) const {
  // Landed blocks carry this tag; the search under towerRoot below also accepts untagged parts of
  // the tower.
  if (other.HasTag("Tower")) return true;
  const TowerManager* tower = TowerManager::Instance();
  const Transform* root = tower ? tower->towerRoot.get() : nullptr;
  if (!root) return false;
  const Transform& t = other.transform();
  return &t == root || t.IsChildOf(*root);
}

void BlockCollisionHandler::OnContactBegin(Entity& other) {
  if (tryDestroy || hasLanded) return;
  if (IsTowerContact(other)) PlayTouchSound();
}

void BlockCollisionHandler::PlayTouchSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayRandomPlaySound();
}

void BlockCollisionHandler::OnContactStay(Entity& other) {
  if (tryDestroy) return;
  const RigidBody* body = entity().Get<RigidBody>();
  // A landed block is left alone only while its body is kinematic; one set free again is judged
  // anew and can still be lost.
  if (hasLanded && body && body->isKinematic()) return;
  if (IsTowerContact(other)) {
    // With no placed block to measure against, both checks are false, so the first block lands
    // wherever it touches the tower.
    if (IsBelowLastBlock() || IsTooFar()) {
      StartRoutine(DestroyBlockAfterDelay());
      return;
    }
    Land();
  }
  if (other.HasTag("Floor")) StartRoutine(DestroyBlockAfterDelay());
}

glm::vec3 BlockCollisionHandler::TouchPoint() const {
  const glm::vec3 p = transform().position();
  if (!flight) return p;
  const std::optional<DropPrediction::Arrival> f =
      DropPrediction::ArrivalAtHeight(flight->start, flight->velocity, flight->gravity, p.y);
  // With the flight at x 2.0, a block at 2.5 takes the flight's x, while one at 2.7 is 0.7 away
  // and keeps its own position.
  if (!f || std::fabs(f->point.x - p.x) > kFlightTrust || std::fabs(f->point.z - p.z) > kFlightTrust)
    return p;
  return glm::vec3(f->point.x, p.y, f->point.z);
}

void BlockCollisionHandler::Land() {
  hasLanded = true;
  entity().SetTag("Tower");
  const glm::vec3 touch = TouchPoint();
  if (RigidBody* body = entity().Get<RigidBody>()) body->SetKinematic(true);
  // Moved before the tower gets the block, because the placement is evaluated from this transform.
  transform().SetPosition(touch);
  TowerManager* tower = TowerManager::Instance();
  if (!tower) return;
  tower->AddBlockToTower(transform());
  tower->EvaluateBlockPlacement(transform());
}

bool BlockCollisionHandler::IsBelowLastBlock() const {
  const TowerManager* tower = TowerManager::Instance();
  if (!tower || tower->placedBlocks.empty()) return false;
  const Transform* last = tower->placedBlocks.back().get();
  if (!last) return false;
  const float y = transform().position().y;
  const float lastY = last->position().y;
  // Over a last block at height 3.0, a block at 3.4 is too low and one at 3.5 is high enough.
  return y < lastY || std::fabs(y - lastY) < kMinHeightAboveLast;
}

bool BlockCollisionHandler::IsTooFar() const {
  const TowerManager* tower = TowerManager::Instance();
  if (!tower || tower->placedBlocks.empty()) return false;
  const Transform* last = tower->placedBlocks.back().get();
  if (!last) return false;
  const glm::vec3 p = TouchPoint();
  const glm::vec3 l = last->position();
  // The axes are judged separately: 1.2 off along both still lands, though the distance is about
  // 1.7.
  return std::fabs(p.x - l.x) > kMaxLateralOffset || std::fabs(p.z - l.z) > kMaxLateralOffset;
}

Routine BlockCollisionHandler::DestroyBlockAfterDelay() {
  // Set before the wait: a block is given up once and counts as one miss at most.
  tryDestroy = true;
  co_await WaitSeconds(destroyDelay);
  if (ConstructionManager* manager = ConstructionManager::Instance()) manager->OnMiss();
  world().Destroy(entity());
}

}  // namespace sky
