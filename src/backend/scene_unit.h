#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>

#include "backend/gl.h"
#include "backend/mesh_cache.h"
#include "platform/math/bounds.h"
#include "platform/render/color.h"
#include "platform/render/mesh_drawer.h"

namespace sky {

// One draw of the scene: a mesh of an item, or a merged batch of still meshes (world space, white).
struct SceneUnit {
  const MeshCache::GpuMesh* gpu = nullptr;
  glm::mat4 model{1.0f};
  Color color{1.0f};
  MeshShading shading = MeshShading::Lit;
  Bounds bounds;
  float depth = 0.0f;
  bool large = false;
  uint64_t state = 0;  // what it shows, for the shadow map's key
  bool still = false;  // settled: may go in the still layer
  // The indices the eye's passes draw and those the shadow map draws, from the first.
  GLsizei count = 0, shadowCount = 0;
};

}  // namespace sky
