#pragma once

namespace sky {

class StateDump;

// The "construction" dump member: the construction flow, the tower, the drone and the camera of the
// running construction scene (totalBlocks, missCount, maxMisses, done, placedBlocks, blockQualities,
// shakeAmplitude, droneState, dronePosition, blockHanging, spawnerStage, livesLit, cameraPosition).
// Null outside the construction scene.
class ConstructionDumpMembers {
 public:
  static void Add(StateDump& dump);
};

}  // namespace sky
