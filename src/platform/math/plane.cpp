#include "platform/math/plane.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace sky {

Plane::Plane(glm::vec3 normal, glm::vec3 point) {
  const float length = glm::length(normal);
  // A zero normal has no facing; fall back to a floor so the plane stays usable.
  normal_ = length > 0.0f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
  distance_ = -glm::dot(normal_, point);
}

float Plane::GetDistanceToPoint(glm::vec3 point) const {
  return glm::dot(normal_, point) + distance_;
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
  const float along = glm::dot(ray.direction, normal_);
  if (std::fabs(along) < 1e-6f) return std::nullopt;
  const float enter = -GetDistanceToPoint(ray.origin) / along;
  if (!(enter >= 0.0f)) return std::nullopt;
  return enter;
}

}  // namespace sky
