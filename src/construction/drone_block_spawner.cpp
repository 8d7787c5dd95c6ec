/*
 * Picks the template due for currentStage, hangs a copy of it under the spawn point, and measures
 * how long nothing has hung. The stage advances only after a copy is made, so a missing template
 * leaves the same stage due at the next call. GetCurrentBlock hands the block over and empties the
 * link, which lets the idle timer in OnFrame start running.
 */
#include "construction/drone_block_spawner.h"

#include "city_data/building_type_library.h"
#include "construction/construction_manager.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_holder.h"

namespace sky {

void DroneBlockSpawner::SpawnNewBlock() {
  Transform* point = spawnPoint.get();
  const BuildingTypeLibrary* library = BuildingTypeLibrary::Instance();
  if (!point || !library) return;
  const int32_t stage = currentStage;
  const int32_t middles = middleBlockCount;
  // Every block of the building has been hung (64-bit so an extreme count cannot overflow).
  if (static_cast<int64_t>(stage) > static_cast<int64_t>(middles) + 1) return;

  // With three middles, stage 0 is the first block, 1 to 3 are middles, 4 is the roof and 5 has
  // already returned above. With no middles, stage 1 is the roof.
  Entity* original = nullptr;
  if (stage == 0)
    original = library->GetFirstBlock(currentBuildingIndex);
  else if (stage > middles)
    original = library->GetRoofBlock(currentBuildingIndex);
  else
    original = library->GetMiddleBlock(currentBuildingIndex);
  if (!original) return;

  Entity& block = world().Copy(*original, point->position(), point->rotation(), point);
  currentBlock_ = Ref<Entity>(&block);
  CenterBlock(block);
  // A hanging block rides with the drone and touches nothing.
  if (RigidBody* body = block.Get<RigidBody>()) body->SetKinematic(true);
  if (BoxCollider* collider = block.Get<BoxCollider>()) collider->SetEnabled(false);
  ++currentStage;
}

// Moves the block back by its mesh's centre: a centre at (0, 2, 0) lowers the local position by 2.
void DroneBlockSpawner::CenterBlock(Entity& block) {
  const MeshHolder* holder = block.GetInChildren<MeshHolder>();
  if (!holder || !holder->mesh) return;
  const glm::vec3 center = holder->mesh->bounds().center;
  block.transform().SetLocalPosition(block.transform().localPosition() - center);
}

Entity* DroneBlockSpawner::GetCurrentBlock() {
  Entity* block = (*currentBlock_).get();
  *currentBlock_ = Ref<Entity>();
  return block;
}

void DroneBlockSpawner::StartNewBuilding() {
  ++currentBuildingIndex;
  currentStage = 0;
}

void DroneBlockSpawner::OnFrame() {
  const Entity* block = (*currentBlock_).get();
  if (block && !block->destroyed()) {
    blockSpawnTimer_ = 0.0f;
    return;
  }
  *blockSpawnTimer_ += world().time().deltaTime;
  if (blockSpawnTimer_ >= kIdleSecondsBeforeFinish) {
    // The timer is not reset here, so Finish is called again every frame until a block hangs.
    if (ConstructionManager* manager = ConstructionManager::Instance()) manager->Finish();
  }
}

}  // namespace sky
