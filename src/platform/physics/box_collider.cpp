/*
 * Fits a box collider to given bounds or to its object's mesh, reports its world-space box, and
 * enters and leaves the physics world as the component starts and stops running.
 */
#include "platform/physics/box_collider.h"

#include <glm/common.hpp>

#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_holder.h"

namespace sky {

void BoxCollider::FitToBounds(const Bounds& localBounds) {
  center = localBounds.center;
  size = localBounds.Size();
}

bool BoxCollider::FitToMesh() {
  const MeshHolder* holder = entity().Get<MeshHolder>();
  if (!holder || !holder->mesh) {
    Log::Error("BoxCollider of \"" + entity().name() + "\" has no mesh to fit.");
    return false;
  }
  FitToBounds(holder->mesh->bounds());
  return true;
}

Bounds BoxCollider::worldBounds() const {
  // A negative size still gives half extents that are not negative: (-2, 4, 2) becomes (1, 2, 1).
  return Bounds(center, glm::abs(size) * 0.5f).Transformed(transform().localToWorld());
}

void BoxCollider::OnStartRunning() {
  world().System<PhysicsWorld>().Attach(*this);
}

void BoxCollider::OnStopRunning() {
  if (PhysicsWorld* physics = world().FindSystem<PhysicsWorld>()) physics->Detach(*this);
}

}  // namespace sky
