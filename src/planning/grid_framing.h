#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sky {

// Where an orthographic camera of a fixed orientation stands, and how much it sees, so that a square
// of the ground fits a band of the screen: the full width, between two heights. The orientation, the
// height and the distance of the camera stay as they are given; only the view's size and a slide in
// the ground plane change, so the picture of the square is as large as the band allows and centred in
// it.
struct GridFraming {
  // A horizontal strip of the screen, in pixels from its bottom edge.
  struct Band {
    float bottom = 0.0f;
    float top = 0.0f;
  };
  struct Fit {
    glm::vec3 position{0.0f};
    float orthographicSize = 0.0f;  // half the view's height, world units
  };

  // A level square of half side `halfExtent`, seen by a camera turned by `rotation` (it looks along
  // its local +Z) that, standing at `base`, looks straight at the square's centre; on a screen of
  // `screen` pixels, inside `band`. A band thinner than a quarter of the screen, or a screen without
  // area, is read as the whole screen.
  static Fit Square(float halfExtent, const glm::quat& rotation, glm::vec3 base, glm::vec2 screen, Band band);
};

}  // namespace sky
