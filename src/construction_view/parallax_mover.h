#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class UIRect;

// Background UI layers that ease toward goal offsets from their starting places; layers further
// down the list move faster. Empty entries are skipped but keep their index.
class ParallaxMover : public ComponentOf<ParallaxMover> {
 public:
  // Parallax Layers
  std::vector<Ref<UIRect>> layers;
  // Parallax Settings (layer units per second, layer units, seconds)
  float baseParallaxSpeed = 10.0f;
  float speedStep = 600.0f;
  float maxOffset = 10000.0f;
  float smoothTime = 0.3f;

  // Run-time state, one entry per layer.
  std::vector<glm::vec2> initialPositions;
  std::vector<glm::vec2> targetOffsets;
  std::vector<glm::vec2> velocities;

  // Records the layers' starting places: set `layers` before the object wakes.
  void OnCreate() override;
  void OnFrame() override;

  void MoveUp();
  void ResetPositions();

 private:
  void ApplyMovement(glm::vec2 direction);
};

}  // namespace sky
