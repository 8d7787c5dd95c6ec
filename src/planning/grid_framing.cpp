#include "planning/grid_framing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

namespace sky {
namespace {

// The band the square goes into; anything unusable is the whole screen.
GridFraming::Band Usable(GridFraming::Band band, glm::vec2 screen) {
  const float bottom = std::max(band.bottom, 0.0f);
  const float top = std::min(band.top, screen.y);
  if (!(top - bottom >= 0.25f * screen.y)) return {0.0f, screen.y};
  return {bottom, top};
}

}  // namespace

GridFraming::Fit GridFraming::Square(float halfExtent, const glm::quat& rotation, glm::vec3 base,
                                     glm::vec2 screen, Band band) {
  if (!(screen.x > 0.0f) || !(screen.y > 0.0f)) screen = glm::vec2(1.0f);
  band = Usable(band, screen);
  // The camera's axes as it draws them: the screen's right is forward x up.
  const glm::vec3 forward = glm::normalize(rotation * glm::vec3(0.0f, 0.0f, 1.0f));
  const glm::vec3 up = glm::normalize(rotation * glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::vec3 right = glm::cross(forward, up);

  // The square's corners in view coordinates around its centre.
  glm::vec2 low(0.0f), high(0.0f);
  const std::array<glm::vec2, 4> corners = {glm::vec2(-1.0f, -1.0f), glm::vec2(1.0f, -1.0f),
                                            glm::vec2(1.0f, 1.0f), glm::vec2(-1.0f, 1.0f)};
  for (const glm::vec2 corner : corners) {
    const glm::vec3 d(corner.x * halfExtent, 0.0f, corner.y * halfExtent);
    const glm::vec2 view(glm::dot(d, right), glm::dot(d, up));
    low = glm::min(low, view);
    high = glm::max(high, view);
  }
  // Half the view's height that fits the width, and the one that fits the band.
  const float aspect = screen.x / screen.y;
  const float forWidth = (high.x - low.x) * 0.5f / aspect;
  const float forBand = (high.y - low.y) * 0.5f * screen.y / (band.top - band.bottom);
  Fit fit;
  fit.orthographicSize = std::max(forWidth, forBand);

  // Slide the view so that the square's middle is at the band's middle: the camera's axis goes that
  // far below it, in view coordinates.
  const float unitsPerPixel = 2.0f * fit.orthographicSize / screen.y;
  const glm::vec2 middle = (low + high) * 0.5f;
  const float below = ((band.bottom + band.top) * 0.5f - screen.y * 0.5f) * unitsPerPixel;
  const glm::vec3 slide = right * middle.x + up * (middle.y - below);
  // Along the view direction the picture does not change: that part keeps the camera's height.
  const float along = std::abs(forward.y) > 1e-6f ? -slide.y / forward.y : 0.0f;
  fit.position = base + slide + forward * along;
  return fit;
}

}  // namespace sky
