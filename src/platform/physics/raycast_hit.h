#pragma once

#include <glm/vec3.hpp>

namespace sky {

class BoxCollider;
class Entity;

// The nearest collider a ray met. The pointers are valid for the frame of the cast only.
struct RaycastHit {
  Entity* object = nullptr;
  glm::vec3 point{0.0f};   // world point where the ray enters the collider
  glm::vec3 normal{0.0f};  // outward unit normal of the face it enters
  float distance = 0.0f;   // from the ray's origin, world units
  BoxCollider* collider = nullptr;
};

}  // namespace sky
