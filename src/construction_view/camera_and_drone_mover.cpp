/*
 * Moves the drone and the camera toward stored targets at a common speed. MoveUp() and
 * ShowFullTower() only set targets and raise shouldMove; OnFrame() does the gliding and clears the
 * flag once both have arrived. ResetToInitialPosition() jumps straight back to the places recorded
 * at set-up, so OnSetUp() has to run before either object moves.
 */
#include "construction_view/camera_and_drone_mover.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/bounds.h"
#include "platform/math/motion.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"

namespace sky {

void CameraAndDroneMover::OnSetUp() {
  // All three lines first: a scene missing several links says so at once.
  if (!droneTransform) Log::Error("Drone Transform is not assigned.");
  if (!cameraTransform) Log::Error("Camera Transform is not assigned.");
  if (!towerRoot) Log::Error("Tower Root is not assigned.");
  Camera* camera = cameraTransform ? cameraTransform->entity().Get<Camera>() : nullptr;
  cam = Ref<Camera>(camera);
  if (!camera) Log::Error("No Camera component found on cameraTransform.");
  if (droneTransform) initialDronePos = droneTransform->position();
  if (cameraTransform) initialCameraPos = cameraTransform->position();
  targetDronePosition = initialDronePos;
  targetCameraPosition = initialCameraPos;
  shouldMove = false;
}

void CameraAndDroneMover::OnFrame() {
  if (!shouldMove) return;
  Transform* drone = droneTransform.get();
  Transform* camera = cameraTransform.get();
  if (!drone || !camera) return;
  const float step = moveSpeed * world().time().deltaTime;
  drone->SetPosition(StepToward(drone->position(), targetDronePosition, step));
  camera->SetPosition(StepToward(camera->position(), targetCameraPosition, step));
  if (glm::distance(drone->position(), targetDronePosition) < kArrivedDistance &&
      glm::distance(camera->position(), targetCameraPosition) < kArrivedDistance)
    shouldMove = false;
}

// Adds to the targets rather than to the present positions, so landings during a glide add up: two
// blocks of height 2 raise them by 4.
void CameraAndDroneMover::MoveUp() {
  targetDronePosition.y += blockHeight;
  targetCameraPosition.y += blockHeight;
  shouldMove = true;
}

// On failure the previous blockHeight stays, and the next climb uses it.
void CameraAndDroneMover::SetBlockHeight(Entity* block) {
  if (!block) {
    Log::Error("Block is null.");
    return;
  }
  const MeshHolder* holder = block->GetInChildren<MeshHolder>();
  if (!holder || !holder->mesh) {
    Log::Error("No MeshHolder found on block.");
    return;
  }
  // Only the block's own local scale counts, not that of the mesh's holder or of the parents.
  blockHeight = holder->mesh->bounds().Size().y * block->transform().localScale().y;
}

void CameraAndDroneMover::ShowFullTower() {
  const Camera* camera = cam.get();
  const Transform* root = towerRoot.get();
  if (!camera || !root) return;

  // Starting at the root gives a tower without meshes a box of zero size there.
  Bounds box(root->position(), glm::vec3(0.0f));
  for (const MeshDrawer* drawer : root->entity().GetAllInChildren<MeshDrawer>())
    box.Encapsulate(drawer->worldBounds());

  const glm::vec3 size = box.Size();
  const float width = size.x + 2.0f * towerMargin;
  const float height = size.y + 2.0f * towerMargin;
  const float tv = std::tan(camera->fieldOfView * kDegToRad * 0.5f);
  const float ah = std::atan(camera->aspect() * tv);
  const float th = std::tan((ah + ah) * 0.5f);
  // tv and th are the tangents of half the vertical and horizontal view angles. At 60 degrees and
  // aspect 2, a padded height of 12 needs 12 / 1.155 * 1.2, about 12.5, and a padded width of 6
  // about 3.1; the larger distance fits both.
  const float dV = height / (2.0f * tv) * kFramingSlack;
  const float dH = width / (2.0f * th) * kFramingSlack;
  const float distance = dV > dH ? dV : dH;

  targetCameraPosition = box.center - distance * camera->transform().forward();
  // The drone's target becomes where it is now, which ends any unfinished climb and lets the
  // arrival check pass for it.
  if (const Transform* drone = droneTransform.get()) targetDronePosition = drone->position();
  moveSpeed = kFramingSpeed;
  shouldMove = true;
}

void CameraAndDroneMover::ResetToInitialPosition() {
  if (Transform* drone = droneTransform.get()) drone->SetPosition(initialDronePos);
  if (Transform* camera = cameraTransform.get()) camera->SetPosition(initialCameraPos);
  shouldMove = false;
  // MoveUp() builds on the targets, so they have to return as well.
  targetDronePosition = initialDronePos;
  targetCameraPosition = initialCameraPos;
  blockHeight = 1.0f;
}

}  // namespace sky
