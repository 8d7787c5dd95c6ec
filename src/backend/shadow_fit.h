#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/math/bounds.h"

namespace sky {

class Camera;

// Where the shadow map looks: an orthographic view along the light around the part of the camera's
// view that gets shadows. The square it covers is sized from a sphere round that part, so it keeps
// its size when the camera turns, and its centre moves in whole texels, so shadow edges hold still
// while the camera glides up the tower.
class ShadowFit {
 public:
  // The corners of the camera's view between `nearDepth` and `farDepth` along its forward.
  static std::array<glm::vec3, 8> ViewSlice(const Camera& camera, float nearDepth, float farDepth);

  // Light view-projection (clip depth -1..1) covering the eight points (a slice of the view, or the
  // corners of a box to keep in shadow range); the depth range reaches back toward the light far
  // enough to hold every caster in `casters`.
  static glm::mat4 LightViewProjection(const std::array<glm::vec3, 8>& slice, const Bounds& casters,
                                       glm::vec3 lightDirection, int resolution);
};

}  // namespace sky
