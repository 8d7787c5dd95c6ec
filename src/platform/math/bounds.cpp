/*
 * Keeps a box as centre and half sizes, going through its min and max corners to grow it.
 */
#include "platform/math/bounds.h"

#include <cmath>
#include <glm/common.hpp>

namespace sky {

Bounds Bounds::FromMinMax(glm::vec3 min, glm::vec3 max) {
  Bounds box;
  box.SetMinMax(min, max);
  return box;
}

void Bounds::SetMinMax(glm::vec3 min, glm::vec3 max) {
  // The centre is derived from the new extents, so they come first: min 2 and max 6 give extents
  // 2, then center 4.
  extents = (max - min) * 0.5f;
  center = min + extents;
}

void Bounds::Encapsulate(glm::vec3 point) {
  // A default Bounds is a point at the origin, so growing one keeps the origin inside.
  SetMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(glm::vec3 point) const {
  const glm::vec3 lo = Min();
  const glm::vec3 hi = Max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
         point.z <= hi.z;
}

Bounds Bounds::Transformed(const glm::mat4& localToWorld) const {
  const glm::vec3 worldCenter = glm::vec3(localToWorld * glm::vec4(center, 1.0f));
  // Each world half size sums the reach of the three local half axes along that world axis.
  glm::vec3 worldExtents(0.0f);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // glm indexes the column first. Without the absolute value a flipped axis would shrink the
      // box: an entry of -1 on a half size of 3 must still add 3.
      worldExtents[row] += std::fabs(localToWorld[column][row]) * extents[column];
    }
  }
  return Bounds(worldCenter, worldExtents);
}

}  // namespace sky
