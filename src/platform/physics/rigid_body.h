#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/physics/body_handle.h"

namespace sky {

// Makes its object a physics body: dynamic (moved by gravity, velocity and contacts, writing its pose
// back to the transform) or kinematic (following its transform, pushing dynamic bodies, touched only
// by dynamic ones). It collides through the object's BoxCollider; see PhysicsWorld for a body
// without one.
class RigidBody : public ComponentOf<RigidBody> {
 public:
  // Settings, taken up at the next physics step when changed.
  float mass = 1.0f;  // > 0; the inertia is that of the collider's box
  bool useGravity = true;
  float linearDamping = 0.0f;  // fraction of velocity lost per second
  float angularDamping = 0.05f;

  RigidBody() = default;
  explicit RigidBody(bool kinematic) : kinematic_(kinematic) {}

  bool isKinematic() const { return kinematic_; }
  // Allowed at any time, also inside a contact step. A body made kinematic stays where it is, at
  // rest, and from then on follows its transform; a body made dynamic starts at rest from its
  // transform's pose.
  void SetKinematic(bool kinematic);

  // World units per second. A kinematic body reports zero and ignores changes.
  glm::vec3 velocity() const;
  void SetVelocity(glm::vec3 velocity);
  // An instant change of velocity, the same whatever the mass.
  void AddVelocityChange(glm::vec3 change);
  // Radians per second about the world axes.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(glm::vec3 angularVelocity);

  void OnStartRunning() override;
  void OnStopRunning() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsBody;

  bool kinematic_ = false;
  // Velocities held while the component has no body (disabled, or not yet enabled).
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  BodyHandle body_;
};

}  // namespace sky
