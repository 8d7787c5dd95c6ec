/*
 * Runs the tower's play from release to landing. A released block is kept in lastBlock, and
 * DropEnabled() holds the next drop until that block has landed, carries tryDestroy or is gone.
 * AddBlockToTower() scores the landed block, perhaps snaps it, appends it to placedBlocks and
 * raises the camera rig. EvaluateBlockPlacement() turns its offset into the sway amplitude, which
 * OnFrame() and SwayedPosition() both read.
 */
#include "construction/tower_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "construction/block_collision_handler.h"
#include "construction/building_status_ui.h"
#include "construction/construction_manager.h"
#include "construction/drawn_sway.h"
#include "construction/drone_movement_controller.h"
#include "construction_view/camera_and_drone_mover.h"
#include "platform/access/reduced_motion.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/render/particle_effect.h"
#include "platform/text/culture.h"
#include "sound/sound_manager.h"

namespace sky {

void TowerManager::OnCreate() {
  ClaimInstance(*this, false);
}

void TowerManager::OnFrame() {
  // The timer is a phase in radians, so at the default shakeFrequency of 1 a full sway takes about
  // 6.3 seconds.
  shakeTimer_ += world().time().deltaTime * shakeFrequency;
  Transform* root = towerRoot.get();
  if (!root) return;
  const float degrees = shakeAmplitude_ * std::sin(shakeTimer_);
  // Calm motion scales only the drawn angle; the full angle is passed along too, and
  // SwayedPosition() predicts with the full one.
  const float drawn = ReducedMotion::IsCalm(world()) ? degrees * ReducedMotion::kCalmSway : degrees;
  world().System<DrawnSway>().Set(*root, Euler(0.0f, 0.0f, degrees), Euler(0.0f, 0.0f, drawn));
}

glm::vec3 TowerManager::SwayedPosition(const Transform& block, float secondsAhead) const {
  const Transform* root = towerRoot.get();
  if (!root || !block.IsChildOf(*root)) return block.position();
  // The sway turns the root about its pivot: undo the present turn, make the one to come.
  const float then = shakeAmplitude_ * std::sin(shakeTimer_ + secondsAhead * shakeFrequency);
  const glm::vec3 pivot = root->position();
  return pivot + Euler(0.0f, 0.0f, then) * glm::inverse(root->rotation()) * (block.position() - pivot);
}

int32_t TowerManager::StandingBlocks() const {
  int32_t standing = 0;
  // Removed blocks leave an empty Ref in the list, so its size can exceed this count.
  for (const Ref<Transform>& block : placedBlocks)
    if (block) ++standing;
  return standing;
}

bool TowerManager::DropEnabled() {
  const DroneMovementController* drone = droneController.get();
  if (!drone || drone->currentState != DroneState::MovingBetween2And3) return false;
  Entity* block = lastBlock.get();
  if (!block || block->destroyed()) {
    lastBlock.reset();
    return true;
  }
  const BlockCollisionHandler* handler = block->Get<BlockCollisionHandler>();
  if (!handler || handler->hasLanded || handler->tryDestroy) {
    lastBlock.reset();
    return true;
  }
  // The block released before is still falling.
  return false;
}

void TowerManager::RegisterNewFlyingBlock(Entity* block) {
  lastBlock = Ref<Entity>(block);
}

void TowerManager::AddBlockToTower(Transform& block) {
  lastTouch = block.position();
  // Stays -1 when there is nothing to score against: the first block, or one whose neighbour below
  // is gone.
  lastOffset = -1.0f;
  if (!placedBlocks.empty()) {
    const Transform* below = placedBlocks.back().get();
    const glm::vec3 position = block.position();
    // A block below that something else removed leaves nothing to score against: the new block
    // joins the tower unscored.
    if (below) {
      const glm::vec3 last = below->position();
      const float dx = std::fabs(last.x - position.x);
      lastOffset = dx;
      float x = position.x;
      float quality = 1.0f;
      const bool perfect = dx <= kSnapDistance;
      if (perfect) {
        x = last.x;
        PullIntoLine(last, position);
      } else {
        // Falls in a straight line with the offset: 0.5 gives 1 - 0.9 * 0.4 = 0.64, and 1.25 or
        // more gives 0.1.
        quality = 1.0f - 0.9f * std::min(dx / kWorstOffset, 1.0f);
      }
      blockQualities.push_back(quality);
      // Listeners run before the block is moved, parented and added to placedBlocks.
      onScored.Invoke(perfect);
      block.SetPosition(glm::vec3(x, position.y, position.z));
    }
  }
  block.SetParent(towerRoot.get(), true);
  placedBlocks.push_back(Ref<Transform>(&block));
  if (CameraAndDroneMover* rig = mover.get()) {
    // The height has to be set first, because MoveUp() climbs by it.
    rig->SetBlockHeight(&block.entity());
    rig->MoveUp();
  }
  if (BuildingStatusUI* status = statusUI.get()) status->UpdateText();
}

void TowerManager::PullIntoLine(const glm::vec3& below, const glm::vec3& position) {
  if (ParticleEffect* effect = particleSystems.get()) {
    effect->transform().SetPosition(glm::vec3(below.x, position.y, position.z));
    effect->Play();
  }
  PlayMergeSound();
  if (ConstructionManager* manager = ConstructionManager::Instance()) manager->AddHealth();
  Log::Info("CORRECTEDX");
  onPulledIntoLine.Invoke();
}

void TowerManager::PlayMergeSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayRandomMergeSound();
}

// Expects newBlock to be the last entry of placedBlocks already, so the one below is second from
// the end. Called after AddBlockToTower(), it therefore measures the position after any snap.
void TowerManager::EvaluateBlockPlacement(Transform& newBlock) {
  if (placedBlocks.size() < 2) return;
  const Transform* below = placedBlocks[placedBlocks.size() - 2].get();
  if (!below) return;
  const glm::vec3 b = below->position();
  const glm::vec3 n = newBlock.position();
  const float off = std::max(std::fabs(b.x - n.x), std::fabs(b.z - n.z));
  // With the defaults and an amplitude of 1, an offset of 0.01 calms the sway to 0.8 (0.04 * 5
  // less), while 0.3 raises it to 2.5; the limits are 0.2 and 5.
  if (off <= stabilityThreshold)
    shakeAmplitude_ =
        std::max(minShakeAmplitude, shakeAmplitude_ - (stabilityThreshold - off) * shakeSensitivity);
  else
    shakeAmplitude_ = std::min(maxShakeAmplitude, shakeAmplitude_ + off * shakeSensitivity);
  Log::Info("Shake Amplitude: " + Culture::FormatFloat(shakeAmplitude_));
}

}  // namespace sky
