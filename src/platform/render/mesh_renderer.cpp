/*
 * Looks the mesh up on the object's MeshFilter at each call; a missing filter and an empty one
 * both give a zero-size box.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/entity.h"
#include "platform/render/mesh_filter.h"

namespace sky {

const Mesh* MeshRenderer::mesh() const {
  const MeshFilter* filter = entity().Get<MeshFilter>();
  return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::worldBounds() const {
  const Mesh* m = mesh();
  if (!m) return Bounds(transform().position(), glm::vec3(0.0f));
  return m->bounds().Transformed(transform().localToWorld());
}

}  // namespace sky
