#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "platform/math/ray.h"

namespace sky {

// The points p with dot(normal, p) + distance == 0; `normal` is kept at unit length.
class Plane {
 public:
  Plane() = default;
  // The plane through `point` facing `normal`.
  Plane(glm::vec3 normal, glm::vec3 point);

  const glm::vec3& normal() const { return normal_; }
  float distance() const { return distance_; }

  // Signed distance, positive on the side the normal faces.
  float GetDistanceToPoint(glm::vec3 point) const;

  // Distance along the ray to where it crosses the plane; nothing when the ray runs parallel to
  // the plane or the crossing lies behind its origin.
  std::optional<float> Raycast(const Ray& ray) const;

 private:
  glm::vec3 normal_{0.0f, 1.0f, 0.0f};
  float distance_ = 0.0f;
};

}  // namespace sky
