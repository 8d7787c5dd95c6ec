#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "backend/frame_stats.h"

namespace sky {

// The least a frame of the game's window can cost: one full-screen triangle in one flat colour, no
// texture, no depth, then the wait for the GPU and the swap. Beside it LitQuadFloor shows what the
// game's lighting of one full-screen surface adds.
class FlatTriangleFloor {
 public:
  // Draws unpaced frames for `seconds` of real time and returns their figures; nullopt, with the
  // reason, when no window or GL can be had.
  static std::optional<FrameStats> Run(glm::ivec2 windowSize, double seconds, std::string* error);
};

}  // namespace sky
