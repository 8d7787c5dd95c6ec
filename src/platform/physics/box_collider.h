#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/math/bounds.h"
#include "platform/physics/body_handle.h"

namespace sky {

// A box that collides and that rays hit: `size` and `center` in the object's local units, scaled by
// its lossy scale and turned with it. Alone on an object it is a static collider that follows its
// transform; with a RigidBody it is that body's shape. Switched off (SetEnabled(false)) it leaves the
// physics world and its contacts end. Size and centre changes are taken up at the next step.
class BoxCollider : public ComponentOf<BoxCollider> {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  BoxCollider() = default;
  explicit BoxCollider(glm::vec3 size_in, glm::vec3 center_in = glm::vec3(0.0f))
      : center(center_in), size(size_in) {}

  // Takes centre and size from a local box.
  void FitToBounds(const Bounds& localBounds);
  // Takes centre and size from the bounds of the mesh of the object's MeshHolder. Without a mesh it
  // writes an error line, leaves the box as it is and returns false.
  bool FitToMesh();

  // The world-space axis-aligned box around the collider, from the transform as it stands now.
  Bounds worldBounds() const;

  void OnStartRunning() override;
  void OnStopRunning() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsBody;

  BodyHandle body_;
};

}  // namespace sky
