#pragma once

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
};

}  // namespace sky
