#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace sky {

// Hangs the building's blocks under the drone one at a time (first, middles, roof) from the
// catalogue's templates, and ends the construction once no block has hung for 1.5 s.
class DroneBlockSpawner : public ComponentOf<DroneBlockSpawner> {
 public:
  static constexpr float kIdleSecondsBeforeFinish = 1.5f;

  // Spawn Settings: new blocks hang as children of this point.
  Ref<Transform> spawnPoint;
  // Building Sequence
  int32_t currentBuildingIndex = 0;
  // Blocks hung so far in this construction; 0 means the next one is the first block.
  int32_t currentStage = 0;
  int32_t middleBlockCount = 3;

  void OnFrame() override;

  // Hangs the block due for currentStage, if any is due and its template exists.
  void SpawnNewBlock();
  // The hanging block (or null), which the spawner forgets.
  Entity* GetCurrentBlock();
  // Moves on to the next building type from its first block.
  void StartNewBuilding();

  // Read-only views of the run-time state.
  Entity* currentBlock() const { return (*currentBlock_).get(); }
  float blockSpawnTimer() const { return blockSpawnTimer_; }

 private:
  void CenterBlock(Entity& block);

  NotCopied<Ref<Entity>> currentBlock_;
  NotCopied<float> blockSpawnTimer_;
};

}  // namespace sky
