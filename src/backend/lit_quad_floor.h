#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "backend/frame_stats.h"

namespace sky {

// The floor of the frame figures: a window of the game's kind (the same SDL window, GL context and
// frame timing as the game's --frame-report) that clears and draws one full-screen quad lit as the
// game lights its ground (sun with a shadow-map lookup, sky and ground ambient). Whatever the game
// draws on top of that is its own cost.
class LitQuadFloor {
 public:
  // Draws unpaced frames for `seconds` of real time and returns their figures; nullopt, with the
  // reason, when no window or GL can be had.
  static std::optional<FrameStats> Run(glm::ivec2 windowSize, double seconds, std::string* error);
};

}  // namespace sky
