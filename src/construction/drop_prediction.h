#pragma once

#include <glm/vec3.hpp>
#include <optional>

namespace sky {

// Where a released block goes: the throw a drop gives it and the path gravity then bends it along.
// The drop itself and the landing guide that shows the player where a drop now would land both ask
// here, so the two never disagree.
struct DropPrediction {
  // Units a second downward that every release adds to the throw.
  static constexpr float kDownwardStart = 1.0f;

  // The velocity a released block starts with: the drone's direction of motion (a unit vector or
  // zero) times the throw, and kDownwardStart downward.
  static glm::vec3 ThrowVelocity(glm::vec3 droneDirection, float multiplier);

  // Where a body let go at `start` with `velocity` under `gravity` (pulling down along Y) is once it
  // has fallen to `height`, and how many seconds after its start: nullopt when it never gets down there.
  struct Arrival {
    glm::vec3 point{0.0f};
    float seconds = 0.0f;
  };
  static std::optional<Arrival> ArrivalAtHeight(glm::vec3 start, glm::vec3 velocity, glm::vec3 gravity,
                                                float height);
};

}  // namespace sky
