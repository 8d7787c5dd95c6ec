/*
 * Takes the insets off the screen's size to give the usable rectangle, counting negative or
 * non-finite ones as zero.
 */
#include "platform/ui/safe_area.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace sky {
namespace {

float Inset(float value) {
  return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
}

}  // namespace

Rect SafeArea::rect() const {
  const glm::vec2 screen = world().screenSize();
  Rect r;
  r.min = {Inset(left), Inset(bottom)};
  r.size = {std::max(screen.x - Inset(left) - Inset(right), 0.0f),
            std::max(screen.y - Inset(bottom) - Inset(top), 0.0f)};
  // A left inset of 1200 on a 1000 pixel screen gives min.x 1000, width 0.
  r.min.x = std::min(r.min.x, screen.x);
  r.min.y = std::min(r.min.y, screen.y);
  return r;
}

}  // namespace sky
