#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/routine.h"

namespace sky {

// Sits on every released block and decides from its contacts whether it lands on the tower or is
// lost (a miss, then removal after destroyDelay). Needs a RigidBody on the same object and adds one
// at creation when there is none.
//
// A block touches the tower where its flight meets it. The physics step finds the touch only once
// the block has sunk a step's fall into the top (up to a fifth of a unit) and then pushes it out, at
// times sideways; so a block that knows its flight is judged and placed at the flight's point at the
// height it touched, the point the landing guide showed, not where the push left it.
class BlockCollisionHandler : public ComponentOf<BlockCollisionHandler> {
 public:
  // A block lands only this far (or more) above the last landed block...
  static constexpr float kMinHeightAboveLast = 0.5f;
  // ...and no further than this from it along X and along Z.
  static constexpr float kMaxLateralOffset = 1.25f;

  // Beyond this from the flight's point the block has met something on its way: its own position
  // then counts.
  static constexpr float kFlightTrust = 0.6f;

  bool hasLanded = false;
  float destroyDelay = 1.0f;
  bool tryDestroy = false;

  // The free flight the drop gave the block (DropPrediction), from the moment it was let go.
  struct Flight {
    glm::vec3 start{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 gravity{0.0f};
  };
  std::optional<Flight> flight;

  // Where the block touches: its flight's point at its present height, or its own position.
  glm::vec3 TouchPoint() const;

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
