/*
 * Measures, checks and builds triangle geometry. Box() fills the arrays and then calls
 * ComputeBounds(); code that fills them by hand has to make that call itself, as Validate() does
 * not look at the bounds.
 */
#include "platform/render/mesh.h"

#include <glm/common.hpp>

namespace sky {

void Mesh::ComputeBounds() {
  if (positions.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real position, not from zero, keeps the origin out of the box of a mesh that
  // lies away from it.
  glm::vec3 lo = positions.front();
  glm::vec3 hi = positions.front();
  for (const glm::vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

std::string Mesh::Validate() const {
  const size_t n = positions.size();
  if (!normals.empty() && normals.size() != n) return "normals do not match the positions";
  if (!colors.empty() && colors.size() != n) return "colors do not match the positions";
  if (!uvs.empty() && uvs.size() != n) return "uvs do not match the positions";
  if (indices.size() % 3 != 0) return "indices are not a whole number of triangles";
  for (uint32_t i : indices)
    if (i >= n) return "index " + std::to_string(i) + " is out of range";
  // A mesh with neither positions nor indices also passes.
  return {};
}

Mesh Mesh::Box(glm::vec3 size, glm::vec3 center) {
  struct Face {
    glm::vec3 normal, u, v;  // u x v == normal, so the corners below run counter-clockwise
  };
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  const glm::vec3 half = size * 0.5f;
  Mesh mesh;
  for (const Face& f : faces) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    const glm::vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners) {
      // For size 2 around the origin, the first corner of the +X face is (1,0,0) + (0,0,1) +
      // (0,-1,0) = (1,-1,1).
      mesh.positions.push_back(center + (f.normal + f.u * c.x + f.v * c.y) * half);
      mesh.normals.push_back(f.normal);
      mesh.uvs.push_back((c + 1.0f) * 0.5f);
    }
    // Both triangles share the diagonal from corner 0 to corner 2; base moves on by four per face,
    // as faces share no vertices.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
  }
  mesh.ComputeBounds();
  return mesh;
}

}  // namespace sky
