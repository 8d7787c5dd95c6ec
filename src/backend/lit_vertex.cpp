/*
 * Turns a mesh's separate position, normal and colour arrays into interleaved vertices, and tells
 * whether triangles are uniform across their corners. Of takes its normals from NormalsOf, which
 * computes them from the triangles when the mesh has none.
 */
#include "backend/lit_vertex.h"

#include <glm/geometric.hpp>

#include "platform/render/mesh.h"

namespace sky {
namespace {

// Indices are used unchecked, so they must lie within the positions. The cross product's length is
// twice the triangle's area, so adding it unnormalised does the weighting: a right triangle with
// legs of 2 adds a vector of length 4, one with legs of 1 a vector of length 1.
std::vector<glm::vec3> NormalsOf(const Mesh& mesh) {
  if (!mesh.normals.empty()) return mesh.normals;
  std::vector<glm::vec3> normals(mesh.positions.size(), glm::vec3(0.0f));
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    const glm::vec3 n =
        glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (glm::vec3& n : normals) {
    const float length = glm::length(n);
    // Vertices in no triangle, or whose sum cancels out, point up instead of dividing by zero.
    n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
  }
  return normals;
}

}  // namespace

std::vector<LitVertex> LitVertex::Of(const Mesh& mesh) {
  const std::vector<glm::vec3> normals = NormalsOf(mesh);
  std::vector<LitVertex> vertices(mesh.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    vertices[i].position = mesh.positions[i];
    vertices[i].normal = normals[i];
    vertices[i].color = mesh.colors.empty() ? glm::vec4(1.0f) : mesh.colors[i];
  }
  return vertices;
}

// The comparison is exact, so even a rounding difference between corners makes the mesh not flat.
// An empty index list counts as flat.
bool LitVertex::FlatFaces(const std::vector<LitVertex>& vertices, const std::vector<uint32_t>& indices) {
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) return false;
    const LitVertex &va = vertices[a], &vb = vertices[b], &vc = vertices[c];
    if (va.normal != vb.normal || va.normal != vc.normal) return false;
    if (va.color != vb.color || va.color != vc.color) return false;
  }
  return true;
}

}  // namespace sky
