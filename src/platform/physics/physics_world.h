#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/layers.h"
#include "platform/core/world_system.h"
#include "platform/math/ray.h"
#include "platform/physics/raycast_hit.h"

namespace sky {

class BoxCollider;
class Entity;
class RigidBody;
struct PhysicsBody;

// Rigid-body physics of a world (an adapter over Bullet, which never shows outside this module).
// Get it with world.System<PhysicsWorld>(); RigidBody and BoxCollider components join it while
// they are enabled on an active object.
//
// Bodies, one per object: an object with a RigidBody is dynamic, or kinematic when the body says so;
// an object with only a BoxCollider is a static collider. Static colliders and kinematic bodies
// follow their transforms' world poses (so boxes parented under a moving root move with it); dynamic
// bodies move by physics and write their poses back. A RigidBody without an enabled collider still
// falls and keeps its velocity, with the inertia of a unit box, but touches nothing and no ray hits
// it. Colliders on child objects are bodies of their own (there are no compound bodies); an object
// takes one BoxCollider, and an extra one is reported and ignored while the first is enabled.
//
// One fixed step (OnFixedStep, 0.02 s from the world's frame loop):
//   1. static and kinematic bodies take their transforms' world poses; a dynamic body whose transform
//      was moved by code since the last step is moved there (keeping its velocity),
//   2. Bullet steps exactly once by dt,
//   3. dynamic bodies write their world poses back to their transforms,
//   4. contacts are delivered to every component of both objects: OnContactBegin the first step a
//      pair touches, then OnContactStay in that same step and in every later step while it lasts.
// A pair touches when a contact point lies within kContactDistance. Kinematic and static bodies
// never touch one another; a dynamic body touches all. Handlers may switch a body to kinematic,
// switch a collider off, re-parent, deactivate or destroy objects: the contacts that this ends get no
// further call, in this step or later, and a destroyed object gets none at all.
//
// Bodies never sleep, so a body resting on a moving kinematic one is carried with it.
class PhysicsWorld : public WorldSystem {
 public:
  static constexpr float kContactDistance = 0.01f;
  static constexpr float kRayLength = 1.0e5f;
  static constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(glm::vec3 gravity);

  // The nearest collider the ray enters whose object's layer is in the mask, as far as kRayLength.
  // A ray that starts inside a collider does not hit that collider. Static colliders made since the
  // last step are placed at their transforms first, so a grid built this frame is hit where it stands.
  std::optional<RaycastHit> Raycast(const Ray& ray, uint32_t layerMask = kAllLayers);

  // Places every static and kinematic body at its transform's pose now (the fixed step does this
  // itself); for code that moves colliders and casts rays in the same frame.
  void SyncTransforms();
  // The same for the colliders of one object and its children only: for code that places many
  // objects, each of whose bodies would otherwise wait among all the others where they were made.
  void SyncTransforms(const Entity& root);

  void OnFixedStep(float dt) override;
  void OnFrameEnd() override;

  // Where to draw a body that turned dynamic (a block let go) and has had no fixed step since: its
  // pose carried ahead by its velocity and gravity over the frame time since then, at most one
  // fixed step, so the frame that lets it go already shows it on its way. Only the picture leads:
  // the body, its transform and every step stay as they are. Set at the end of each frame.
  struct DrawnLead {
    const Entity* object = nullptr;
    glm::vec3 offset{0.0f};
  };
  const std::vector<DrawnLead>& drawnLeads() const { return drawnLeads_; }

  // For diagnostics and tests: bodies in the world, and pairs that touched in the last step.
  size_t bodyCount() const;
  size_t contactCount() const;

 private:
  friend class RigidBody;
  friend class BoxCollider;
  struct Impl;

  void Attach(RigidBody& rigidBody);
  void Detach(RigidBody& rigidBody);
  void Attach(BoxCollider& collider);
  void Detach(BoxCollider& collider);

  glm::vec3 gravity_ = kDefaultGravity;
  std::vector<DrawnLead> drawnLeads_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sky
