#pragma once

#include <glm/vec2.hpp>

namespace sky {

// An axis-aligned rectangle of the screen in pixels (origin bottom left): its lower-left corner and
// its size.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  // The lower and left edges belong to the rectangle, the upper and right ones to its neighbours,
  // so two rectangles side by side never both hold a point.
  bool Contains(glm::vec2 point) const {
    const glm::vec2 hi = max();
    return point.x >= min.x && point.x < hi.x && point.y >= min.y && point.y < hi.y;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace sky
