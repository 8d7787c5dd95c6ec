#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace sky {

class Mesh;

// One vertex as the scene shaders read it: position, normal, colour, interleaved.
struct LitVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 color;

  // The mesh's vertices in its own space; a mesh without normals gets the area-weighted normals of
  // its triangles, one without colours white.
  static std::vector<LitVertex> Of(const Mesh& mesh);
  // Whether each triangle's three corners have the same normal and the same colour: such a mesh is
  // lit alike at each of its pixels and at its corners. Indices out of range count as not flat.
  static bool FlatFaces(const std::vector<LitVertex>& vertices, const std::vector<uint32_t>& indices);
};

}  // namespace sky
