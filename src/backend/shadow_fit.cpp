/*
 * Turns eight world points into the matrix a shadow map is drawn with. ViewSlice can take the
 * points from a camera; LightViewProjection wraps them in a sphere, snaps its centre to whole
 * texels and stretches the depth range toward the light over the casters. Neither keeps state, so
 * equal inputs give an equal matrix.
 */
#include "backend/shadow_fit.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"
#include "platform/render/camera.h"

namespace sky {

std::array<glm::vec3, 8> ShadowFit::ViewSlice(const Camera& camera, float nearDepth, float farDepth) {
  const glm::vec2 screen = camera.world().screenSize();
  const std::array<glm::vec2, 4> corners{glm::vec2(0.0f), glm::vec2(screen.x, 0.0f),
                                         glm::vec2(0.0f, screen.y), screen};
  std::array<glm::vec3, 8> out;
  for (size_t i = 0; i < 4; ++i) {
    out[i] = camera.WorldPointAt(glm::vec3(corners[i], nearDepth));
    out[i + 4] = camera.WorldPointAt(glm::vec3(corners[i], farDepth));
  }
  return out;
}

glm::mat4 ShadowFit::LightViewProjection(const std::array<glm::vec3, 8>& slice, const Bounds& casters,
                                         glm::vec3 lightDirection, int resolution) {
  glm::vec3 dir = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
  glm::vec3 centre(0.0f);
  for (const glm::vec3& p : slice) centre += p;
  centre /= static_cast<float>(slice.size());
  float radius = 0.0f;
  for (const glm::vec3& p : slice) radius = std::max(radius, glm::length(p - centre));
  // With the rounding below, 7.2 becomes 7.5, and even coinciding points end up with 0.5, so the
  // texel size cannot be zero.
  radius = std::max(radius, 1e-3f);
  // Rounded up so that small changes of the view keep the same texel size.
  radius = std::ceil(radius * 2.0f) / 2.0f;
  // An up vector almost parallel to the light would leave lookAt without a sideways axis.
  const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The eye stays at the origin, so the texel grid does not slide along with the centre it is
  // meant to hold still.
  glm::mat4 view = glm::lookAtRH(glm::vec3(0.0f), dir, up);
  // Snap the centre to the texel grid in light space.
  const float texel = 2.0f * radius / static_cast<float>(std::max(resolution, 1));
  glm::vec3 lightCentre(view * glm::vec4(centre, 1.0f));
  lightCentre.x = std::floor(lightCentre.x / texel) * texel;
  lightCentre.y = std::floor(lightCentre.y / texel) * texel;
  // The light looks down its -Z: the nearest caster has the largest z.
  float nearest = lightCentre.z + radius, farthest = lightCentre.z - radius;
  const glm::vec3 lo = casters.Min(), hi = casters.Max();
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    nearest = std::max(nearest, (view * glm::vec4(corner, 1.0f)).z);
  }
  nearest += 0.5f;
  // Near and far are distances down -Z, hence the signs: z from 3.5 to -15 gives near -3.5 and far
  // 15.
  const glm::mat4 projection =
      glm::orthoRH_NO(lightCentre.x - radius, lightCentre.x + radius, lightCentre.y - radius,
                      lightCentre.y + radius, -nearest, -farthest);
  return projection * view;
}

}  // namespace sky
