#pragma once

#include <glm/vec2.hpp>

namespace sky {

// The primary pointer (mouse button or first finger) during one frame, in screen pixels with the
// origin at the bottom left, with what a pinch and a mouse wheel add to it. Set by the backend or a
// script before the frame runs.
struct PointerState {
  bool pressBegan = false;  // the press started this frame
  bool held = false;        // the button is down this frame
  bool released = false;    // the press ended this frame
  glm::vec2 position{0.0f, 0.0f};
  // A second finger on the screen while the first one is down: the two make a pinch.
  bool secondHeld = false;
  glm::vec2 secondPosition{0.0f, 0.0f};
  // Notches the mouse wheel turned this frame, at `position`: above 0 away from the user.
  float wheel = 0.0f;
};

class World;

class PointerInput {
 public:
  const PointerState& state() const { return state_; }
  // Begin a press at a position (this frame); held stays true until Release.
  void Press(glm::vec2 position);
  void Move(glm::vec2 position);
  void Release();
  // The second finger: down, moving, lifted. It is no pointer of its own: presses, taps and clicks
  // belong to the first finger alone.
  void PressSecond(glm::vec2 position);
  void MoveSecond(glm::vec2 position);
  void ReleaseSecond();
  // Adds wheel notches to this frame's.
  void Scroll(float notches);
  // Called by the world after each frame: one-frame flags and the wheel clear, held and positions stay.
  void EndFrame();
  void Set(const PointerState& state) { state_ = state; }

 private:
  PointerState state_;
};

// The pointer of a world: what the backend or a script sets before a frame, what the frame's steps
// read. Its one-frame flags clear at the end of each frame.
PointerInput& InputOf(World& world);

}  // namespace sky
