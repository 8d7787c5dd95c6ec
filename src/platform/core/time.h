#pragma once

#include <cstdint>

namespace sky {

// The frame clock. Game time advances by the frame's duration; nothing in the game changes the scale.
struct Time {
  float deltaTime = 0.0f;      // game seconds of this frame
  float realDeltaTime = 0.0f;  // real seconds of this frame (equal to deltaTime headless)
  double time = 0.0;           // game seconds since start-up, this frame's duration included
  double realSecondsSinceStart = 0.0;
  int64_t frameCount = -1;  // index of the current frame: 0 during the first frame
};

}  // namespace sky
