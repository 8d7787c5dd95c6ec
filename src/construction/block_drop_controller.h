#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class DroneBlockSpawner;
class DroneMovementController;

// Turns a tap (not over the UI) or the keyboard's drop key, while the tower allows it, into the release of
// the hanging block, thrown along the drone's motion. Needs a DroneBlockSpawner on the same object and adds
// one at creation when there is none.
class BlockDropController : public ComponentOf<BlockDropController> {
 public:
  Ref<DroneMovementController> droneMover;
  // Speed, units per second, given to the released block along the drone's direction of motion.
  float dropForceMultiplier = 5.0f;

  void OnCreate() override;
  void OnFrame() override;

  DroneBlockSpawner* spawner() const { return spawner_.get(); }

 private:
  void DropCurrentBlock();

  Ref<DroneBlockSpawner> spawner_;
};

}  // namespace sky
