#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "backend/frame_stats.h"

namespace sky {

// A window of the game's kind (the same SDL window, GL context and frame timing as the game's
// --frame-report) for the floors of the frame figures: each frame calls `draw`, waits for the GPU
// and swaps, unpaced, timed as the game times its frames.
class FloorWindow {
 public:
  struct Floor {
    // Once, with the context current and its shader header; false (with the reason) when it fails.
    std::function<bool(const char* shaderHeader, std::string* error)> setUp;
    std::function<void()> draw;
    // Before the context goes: frees what setUp made.
    std::function<void()> tearDown;
  };
  // Draws frames for `seconds` of real time and returns their figures; nullopt, with the reason,
  // when no window or GL can be had.
  static std::optional<FrameStats> Run(glm::ivec2 windowSize, double seconds, const Floor& floor,
                                       std::string* error);
};

}  // namespace sky
