/*
 * Keeps a body's velocities readable and settable whether or not it has a PhysicsBody. While body_
 * yields one, getters and setters go through to it; otherwise they use the held fields. Each
 * accessor tests for kinematic before making that choice, so a kinematic body reads zero and drops
 * writes in both states.
 */
#include "platform/physics/rigid_body.h"

#include <cmath>
#include <string>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"

namespace sky {
namespace {

bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void RigidBody::OnStartRunning() {
  world().System<PhysicsWorld>().Attach(*this);
}

void RigidBody::OnStopRunning() {
  // FindSystem may return null: without a PhysicsWorld there is nothing to leave.
  if (PhysicsWorld* physics = world().FindSystem<PhysicsWorld>()) physics->Detach(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  // The held velocities are zeroed on a switch either way, so a component without a body is also
  // at rest when it is made dynamic.
  velocity_ = glm::vec3(0.0f);
  angularVelocity_ = glm::vec3(0.0f);
  if (PhysicsBody* body = body_.get()) body->Configure();
}

glm::vec3 RigidBody::velocity() const {
  if (kinematic_) return glm::vec3(0.0f);
  if (const PhysicsBody* body = body_.get()) return body->velocity();
  return velocity_;
}

void RigidBody::SetVelocity(glm::vec3 velocity) {
  if (!Finite(velocity)) {
    Log::Error("RigidBody of \"" + entity().name() + "\" was given a velocity that is not finite; ignored.");
    return;
  }
  if (kinematic_) return;
  if (PhysicsBody* body = body_.get()) {
    body->SetVelocity(velocity);
  } else {
    velocity_ = velocity;
  }
}

void RigidBody::AddVelocityChange(glm::vec3 change) {
  // Going through SetVelocity means a sum that overflows to infinity is refused and the old
  // velocity stays.
  SetVelocity(velocity() + change);
}

glm::vec3 RigidBody::angularVelocity() const {
  if (kinematic_) return glm::vec3(0.0f);
  if (const PhysicsBody* body = body_.get()) return body->angularVelocity();
  return angularVelocity_;
}

void RigidBody::SetAngularVelocity(glm::vec3 angularVelocity) {
  if (!Finite(angularVelocity)) {
    Log::Error("RigidBody of \"" + entity().name() +
               "\" was given an angular velocity that is not finite; ignored.");
    return;
  }
  if (kinematic_) return;
  if (PhysicsBody* body = body_.get()) {
    body->SetAngularVelocity(angularVelocity);
  } else {
    angularVelocity_ = angularVelocity;
  }
}

}  // namespace sky
