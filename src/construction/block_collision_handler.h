#pragma once

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/routine.h"

namespace sky {

// Sits on every released block and decides from its contacts whether it lands on the tower or is
// lost (a miss, then removal after destroyDelay). Needs a RigidBody on the same object and adds one
// at creation when there is none.
class BlockCollisionHandler : public ComponentOf<BlockCollisionHandler> {
 public:
  // A block lands only this far (or more) above the last landed block...
  static constexpr float kMinHeightAboveLast = 0.5f;
  // ...and no further than this from it along X and along Z.
  static constexpr float kMaxLateralOffset = 1.25f;

  bool hasLanded = false;
  float destroyDelay = 1.0f;
  bool tryDestroy = false;

  void OnCreate() override;
  void OnContactBegin(Entity& other) override;
  void OnContactStay(Entity& other) override;

 private:
  bool IsTowerContact(const Entity& other) const;
  bool IsBelowLastBlock() const;
  bool IsTooFar() const;
  void Land();
  Routine DestroyBlockAfterDelay();
  // Sound of a falling block touching the tower, through the sound manager when there is one.
  void PlayTouchSound();
};

}  // namespace sky
