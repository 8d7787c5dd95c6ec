#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace sky {

// An axis-aligned box: a centre and the half sizes along X, Y and Z (extents are never negative
// for a box made by these operations).
struct Bounds {
  glm::vec3 center{0.0f};
  glm::vec3 extents{0.0f};

  Bounds() = default;
  Bounds(glm::vec3 center_in, glm::vec3 extents_in) : center(center_in), extents(extents_in) {}
  static Bounds FromMinMax(glm::vec3 min, glm::vec3 max);

  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  glm::vec3 Size() const { return extents * 2.0f; }
  void SetMinMax(glm::vec3 min, glm::vec3 max);

  // Grows the box, if needed, so that it also holds the point / the other box.
  void Encapsulate(glm::vec3 point);
  void Encapsulate(const Bounds& other);

  // Inclusive of the faces.
  bool Contains(glm::vec3 point) const;

  // The world box around this local box carried by an affine transform (a local-to-world
  // matrix): the smallest axis-aligned box that holds all eight transformed corners.
  Bounds Transformed(const glm::mat4& localToWorld) const;

  bool operator==(const Bounds&) const = default;
};

}  // namespace sky
