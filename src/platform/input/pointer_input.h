#pragma once

#include <glm/vec2.hpp>

namespace sky {

// The primary pointer (mouse button or first finger) during one frame, in screen pixels with the
// origin at the bottom left. Set by the backend or a script before the frame runs.
struct PointerState {
  bool pressBegan = false;  // the press started this frame
  bool held = false;        // the button is down this frame
  bool released = false;    // the press ended this frame
  glm::vec2 position{0.0f, 0.0f};
};

class PointerInput {
 public:
  const PointerState& state() const { return state_; }
  // Begin a press at a position (this frame); held stays true until Release.
  void Press(glm::vec2 position);
  void Move(glm::vec2 position);
  void Release();
  // Called by the world after each frame: one-frame flags clear, held and position stay.
  void EndFrame();
  void Set(const PointerState& state) { state_ = state; }

 private:
  PointerState state_;
};

}  // namespace sky
