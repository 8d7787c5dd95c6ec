/*
 * Reads the light's direction from its transform at each call.
 */
#include "platform/render/directional_light.h"

#include "platform/core/transform.h"

namespace sky {

glm::vec3 DirectionalLight::direction() const {
  return transform().forward();
}

}  // namespace sky
