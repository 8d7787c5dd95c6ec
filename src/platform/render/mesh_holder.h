#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace sky {

// The mesh an object shows; its MeshDrawer on the same object draws it. Copies of a template share
// the mesh.
class MeshHolder : public ComponentOf<MeshHolder> {
 public:
  MeshHolder() = default;
  explicit MeshHolder(std::shared_ptr<const Mesh> mesh_in) : mesh(std::move(mesh_in)) {}

  std::shared_ptr<const Mesh> mesh;
};

}  // namespace sky
