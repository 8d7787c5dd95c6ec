#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/math/bounds.h"

namespace sky {

// Where on screen a large receiver (the ground, the sea) needs the costly parts of its shading.
//
// Such a receiver fills most of the screen, and software GL runs its whole fragment shader on every
// pixel it covers. Yet a shadow can fall only below a caster, along the light, and the haze begins
// only some way off: elsewhere the shadow lookup reads "lit" and the haze is nil, so a program
// without them draws exactly the same pixels. These rectangles (window pixels, origin at the bottom
// left, as glScissor takes them) say where the full program is still needed; each is conservative.
class ReceiverParts {
 public:
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool Contains(glm::vec2 pixel) const {
      return pixel.x >= static_cast<float>(x) && pixel.y >= static_cast<float>(y) &&
             pixel.x <= static_cast<float>(x + width) && pixel.y <= static_cast<float>(y + height);
    }
  };
  static constexpr size_t kMaxRects = 12;
  // More casters than this go in one rectangle round them all: merging them one by one would cost
  // more than it spares.
  static constexpr size_t kMaxCasters = 64;

  // The screen rectangles in which a shadow of one of the `casters` may fall on `receiver`: the
  // part of each caster's box (widened by `margin` world units: the map's filter reaches beyond the
  // caster's own texels) swept along `lightDirection` that lies within the receiver's heights,
  // projected; while there are more than kMaxRects, the pair whose union adds the fewest pixels is
  // merged. They may overlap. A light that is nearly level asks for the whole screen.
  static std::vector<Rect> ShadowRects(const std::vector<Bounds>& casters, glm::vec3 lightDirection,
                                       const Bounds& receiver, float margin, const glm::mat4& viewProjection,
                                       glm::ivec2 viewport);

  // The boxes of a mesh's separate clumps (vertices grouped by cells of kClumpCell world units
  // across), in the mesh's own space: one mesh of many trees casts many small shadows, not one
  // under a box round them all. A mesh of more than kMaxClumps clumps gets its whole box.
  static constexpr float kClumpCell = 2.0f;
  static constexpr size_t kMaxClumps = 24;
  static std::vector<Bounds> Clumps(const std::vector<glm::vec3>& positions, const Bounds& whole);
  // A box carried by a matrix: the world box round its eight carried corners.
  static Bounds Carried(const Bounds& box, const glm::mat4& model);

  // The screen rectangle outside of which every point of `bounds` is nearer to `eye` than `distance`,
  // for a perspective view looking along `forward`: the part of the box deeper than the nearest depth
  // at which a point inside the view can be that far off, projected. Empty when the whole box is
  // nearer.
  static Rect FarRect(const Bounds& bounds, glm::vec3 eye, glm::vec3 forward, const glm::mat4& projection,
                      const glm::mat4& viewProjection, float distance, glm::ivec2 viewport);

  // The projection of a point in window pixels; false when it lies at or behind the eye.
  static bool Project(glm::vec3 point, const glm::mat4& viewProjection, glm::ivec2 viewport,
                      glm::vec2* pixel);

 private:
  static void Merge(std::vector<Rect>& rects);
};

}  // namespace sky
