/*
 * Works out a drop in closed form, without stepping the physics: the starting velocity, then the
 * point and time at which the fall reaches a height.
 */
#include "construction/drop_prediction.h"

#include <cmath>

namespace sky {

glm::vec3 DropPrediction::ThrowVelocity(glm::vec3 droneDirection, float multiplier) {
  return glm::vec3(droneDirection.x * multiplier, droneDirection.y * multiplier - kDownwardStart,
                   droneDirection.z * multiplier);
}

std::optional<DropPrediction::Arrival> DropPrediction::ArrivalAtHeight(glm::vec3 start, glm::vec3 velocity,
                                                                       glm::vec3 gravity, float height) {
  // start.y + v t + g t^2 / 2 = height, with g < 0: the later root is the way down through it.
  const float g = gravity.y;
  const float fall = start.y - height;
  // Negated so that a NaN gravity is refused as well.
  if (!(g < 0.0f) || !std::isfinite(fall)) return std::nullopt;
  // Starting 4 above the height with velocity.y -1 and gravity -10 gives 1 + 80 = 81, so t = (-1 +
  // 9) / 10 = 0.8 s.
  const float discriminant = velocity.y * velocity.y + 2.0f * (-g) * fall;
  if (discriminant < 0.0f) return std::nullopt;
  const float t = (velocity.y + std::sqrt(discriminant)) / (-g);
  if (!(t >= 0.0f) || !std::isfinite(t)) return std::nullopt;
  return Arrival{glm::vec3(start.x + velocity.x * t, height, start.z + velocity.z * t), t};
}

}  // namespace sky
