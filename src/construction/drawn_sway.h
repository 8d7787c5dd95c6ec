#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/core/ref.h"
#include "platform/core/world_system.h"

namespace sky {

class Transform;

// The tower's sway as the picture shows it, apart from the sway the physics feels:
// world.System<DrawnSway>(). Calm motion draws a smaller sway, but the blocks must land on the
// tower as it really swings. So the tower's root holds the physics' pose through the frame's steps
// and the drawn pose from the end of the frame until the next one begins.
class DrawnSway : public WorldSystem {
 public:
  explicit DrawnSway(World& world) : WorldSystem(world) {}

  // This frame's poses of the root: now the physics' one, the drawn one at the end of the frame.
  void Set(Transform& root, glm::quat physics, glm::quat drawn);

  void OnFrameBegin() override;
  void OnFrameEnd() override;

 private:
  Ref<Transform> root_;
  glm::quat physics_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat drawn_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace sky
