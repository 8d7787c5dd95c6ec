#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace sky {

// A half line from `origin` along `direction`; the constructor makes the direction unit length
// (a zero direction stays zero).
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  Ray(glm::vec3 origin_in, glm::vec3 direction_in) : origin(origin_in) {
    const float length = glm::length(direction_in);
    direction = length > 0.0f ? direction_in / length : glm::vec3(0.0f);
  }

  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace sky
