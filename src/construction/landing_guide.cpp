/*
 * Shows where the hanging block would land and what the drop would be worth. Set-up counts this
 * construction in the stored preferences and hides the marker. From then on every frame asks for a
 * prediction, judges its point against the top block or the plinth, and places and colours the
 * marker; without a prediction the outcome is None and the marker is hidden.
 */
#include "construction/landing_guide.h"

#include <cmath>

#include "city_data/preference_keys.h"
#include "construction/block_drop_controller.h"
#include "construction/drone_block_spawner.h"
#include "construction/drone_movement_controller.h"
#include "construction/drop_prediction.h"
#include "construction/tower_manager.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_drawer.h"
#include "platform/storage/storage_system.h"
#include "settings/landing_guide_switch_ui.h"

namespace sky {

namespace {

// The marker lies a hair over the surface it marks, so it draws over it.
constexpr float kLift = 0.02f;

}  // namespace

void LandingGuide::OnSetUp() {
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  // Read before the count is raised and kept for the whole construction: enabled() must judge by
  // the constructions before this one, not by the number stored below.
  playedBefore_ =
      prefs.GetInt(PreferenceKeys::kConstructionsPlayed, PreferenceKeys::kDefaultConstructionsPlayed);
  // A negative stored count is taken as 0, and the sum stops at the type's limit instead of
  // overflowing.
  prefs.SetInt(PreferenceKeys::kConstructionsPlayed, Numbers::SaturatingAdd(std::max(*playedBefore_, 0), 1));
  prefs.Save();
  if (Entity* m = marker.get()) m->SetActive(false);
}

bool LandingGuide::enabled() const {
  return LandingGuideSwitchUI::Shows(world().System<StorageSystem>().prefs(), playedBefore_);
}

std::optional<LandingGuide::Prediction> LandingGuide::Predict() const {
  TowerManager* tower = TowerManager::Instance();
  const BlockDropController* drop = dropper.get();
  const DroneBlockSpawner* spawner = drop ? drop->spawner() : nullptr;
  const Entity* block = spawner ? spawner->currentBlock() : nullptr;
  const MeshDrawer* blockDrawer = block ? block->Get<MeshDrawer>() : nullptr;
  // OnFrame leans on these checks: it uses the tower, the spawner, the block and its drawer
  // without testing them again once a prediction exists.
  if (!tower || !blockDrawer || block->destroyed() || !tower->DropEnabled()) return std::nullopt;

  // The top the block would touch: the last landed block's, else the plinth's, where the root stands.
  float top = 0.0f;
  // A last entry that is gone, or has no mesh drawer, falls through to the root's height like an
  // empty tower.
  const Transform* last = tower->placedBlocks.empty() ? nullptr : tower->placedBlocks.back().get();
  if (const MeshDrawer* lastDrawer = last ? last->entity().Get<MeshDrawer>() : nullptr)
    top = lastDrawer->worldBounds().Max().y;
  else if (const Transform* root = tower->towerRoot.get())
    top = root->position().y;
  else
    return std::nullopt;

  const glm::vec3 start = block->transform().position();
  // The prediction follows the block's origin, so the target height is raised by this much: a top
  // at 3 and an origin 0.5 above the block's bottom give 3.5.
  const float below = start.y - blockDrawer->worldBounds().Min().y;  // from the block's origin to its bottom
  const DroneMovementController* drone = drop->droneMover.get();
  // Without a drone the direction is zero and the block is predicted to fall straight down.
  const glm::vec3 velocity = DropPrediction::ThrowVelocity(
      drone ? drone->GetMovementDirection() : glm::vec3(0.0f), drop->dropForceMultiplier);
  const std::optional<DropPrediction::Arrival> arrival =
      DropPrediction::ArrivalAtHeight(start, velocity, world().System<PhysicsWorld>().gravity(), top + below);
  if (!arrival) return std::nullopt;
  return Prediction{arrival->point, arrival->seconds};
}

void LandingGuide::OnFrame() {
  Entity* m = marker.get();
  // The switch is asked every frame, so a change in the settings shows during the construction.
  const std::optional<Prediction> prediction = enabled() ? Predict() : std::nullopt;
  if (!prediction) {
    outcome_ = Outcome::None;
    if (m && m->active()) m->SetActive(false);
    return;
  }
  const glm::vec3* point = &prediction->point;
  const TowerManager& tower = *TowerManager::Instance();
  const Entity* block = dropper->spawner()->currentBlock();
  const glm::vec3 size = block->Get<MeshDrawer>()->worldBounds().Size();
  // Negative when the origin lies above the bottom. It takes the point back from the origin to the
  // underside, where the marker's mesh stands: 3.5 with -0.5 gives 3.
  const float bottom = block->Get<MeshDrawer>()->worldBounds().Min().y - block->transform().position().y;
  const glm::vec3 rest(point->x, point->y + bottom, point->z);

  // As the tower judges a landing: against the block below where the sway will have carried it by
  // then, or anywhere on the plinth.
  Outcome outcome = Outcome::Land;
  const Transform* last = tower.placedBlocks.empty() ? nullptr : tower.placedBlocks.back().get();
  if (last) {
    // The block below is taken where it will be after the fall's seconds, not where it is now.
    const glm::vec3 below = tower.SwayedPosition(*last, prediction->seconds);
    const float dx = std::fabs(below.x - point->x);
    const float dz = std::fabs(below.z - point->z);
    // Miss is tested first and on both axes; an offset of exactly kWorstOffset still lands.
    // Perfect then looks at x alone, so a block may be off in z, within kWorstOffset, and still be
    // gold.
    outcome = dx > TowerManager::kWorstOffset || dz > TowerManager::kWorstOffset ? Outcome::Miss
              : dx <= TowerManager::kSnapDistance                                ? Outcome::Perfect
                                                                                 : Outcome::Land;
  } else if (const Transform* root = tower.towerRoot.get()) {
    // On the plinth a drop either lands or misses, never Perfect. With the root at x 0 and a reach
    // of 1.8, a point at 1.8 lands and one at 1.9 is lost.
    const glm::vec3 r = root->position();
    if (std::fabs(point->x - r.x) > plinthReach || std::fabs(point->z - r.z) > plinthReach)
      outcome = Outcome::Miss;
  }
  Place(rest, outcome, size);
}

void LandingGuide::Place(glm::vec3 point, Outcome outcome, glm::vec3 size) {
  // Stored before the marker is looked up, so outcome() answers even with no marker set.
  outcome_ = outcome;
  Entity* m = marker.get();
  if (!m) return;
  if (!m->active()) m->SetActive(true);
  m->transform().SetPosition(point + glm::vec3(0.0f, kLift, 0.0f));
  m->transform().SetLocalScale(size);
  if (MeshDrawer* drawer = m->Get<MeshDrawer>())
    drawer->SetColor(outcome == Outcome::Perfect ? perfectColor
                     : outcome == Outcome::Miss  ? missColor
                                                 : landColor);
}

}  // namespace sky
