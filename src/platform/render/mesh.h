#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/math/bounds.h"

namespace sky {

// Triangle geometry in the local space of the object that shows it. Meshes are made once (by the
// scene art) and shared read-only between objects as std::shared_ptr<const Mesh>.
// Every attribute but positions is optional: empty, or one entry per position.
class Mesh {
 public:
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec4> colors;  // per-vertex rgba, multiplied with the drawer's colour
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;  // three per triangle, counter-clockwise seen from the front

  // The local box around the positions; call it after changing them. A mesh without positions has
  // a box of size zero at the origin.
  void ComputeBounds();
  const Bounds& bounds() const { return bounds_; }

  size_t triangleCount() const { return indices.size() / 3; }

  // Why the mesh cannot be drawn (attribute counts that do not match the positions, an index out of
  // range, indices not a multiple of three), or an empty text when it can.
  std::string Validate() const;

  // A box of the given size around a centre: four vertices per face with the face's normal and
  // uvs 0..1, so its faces shade flat. The bounds are computed.
  static Mesh Box(glm::vec3 size, glm::vec3 center = glm::vec3(0.0f));

 private:
  Bounds bounds_;
};

}  // namespace sky
