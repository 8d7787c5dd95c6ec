#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/render/color.h"

namespace sky {

// Sunlight: parallel rays travelling along the object's forward.
class DirectionalLight : public ComponentOf<DirectionalLight> {
 public:
  Color color{1.0f, 0.97f, 0.92f, 1.0f};
  float intensity = 1.0f;

  // The way the light travels, a unit vector in world space.
  glm::vec3 direction() const;
};

}  // namespace sky
