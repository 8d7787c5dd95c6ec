/*
 * Looks the mesh up on the object's MeshHolder at each call, so a swapped mesh shows at once; a
 * holder without a mesh counts as none.
 */
#include "platform/render/mesh_drawer.h"

#include "platform/core/entity.h"
#include "platform/render/mesh_holder.h"

namespace sky {

const Mesh* MeshDrawer::mesh() const {
  const MeshHolder* holder = entity().Get<MeshHolder>();
  return holder ? holder->mesh.get() : nullptr;
}

Bounds MeshDrawer::worldBounds() const {
  const Mesh* m = mesh();
  if (!m) return Bounds(transform().position(), glm::vec3(0.0f));
  return m->bounds().Transformed(transform().localToWorld());
}

}  // namespace sky
