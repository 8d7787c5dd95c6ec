#pragma once

#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>
#include <optional>

namespace sky {

class PointerInput;

// Turns the device's pointer events (mouse button, first finger) into the world's one pointer,
// frame by frame. Events come between frames, often several at once: a quick click's press and
// release may both arrive before the next frame. The world must see each edge in a frame of its
// own (a button clicks on a release that follows its press), so each frame takes the moves up to
// the next press or release and that one edge; the rest wait for the next frames.
//
// Positions are screen pixels with the origin at the bottom left, as the world takes them.
class PointerFeed {
 public:
  // The mouse: its left button.
  void MouseDown(glm::vec2 pixels);
  void MouseMove(glm::vec2 pixels);
  void MouseUp(glm::vec2 pixels);
  // The wheel, in notches (above 0: away from the user), where the mouse is.
  void MouseWheel(float notches);
  // Touches: the first finger down is the pointer until it lifts; the next finger down while it is
  // held is the second finger of a pinch until either lifts; others are ignored.
  // `normalized` is SDL's 0..1 with y growing downward; `screen` the drawable size in pixels.
  void FingerDown(int64_t finger, glm::vec2 normalized, glm::vec2 screen);
  void FingerMove(int64_t finger, glm::vec2 normalized, glm::vec2 screen);
  void FingerUp(int64_t finger, glm::vec2 normalized, glm::vec2 screen);
  // The pointer went away (focus lost, window hidden): a held press ends.
  void Cancel();

  // Forgets every event and press so far (someone else has the pointer).
  void Clear();

  // Before each frame: hands this frame's events to the world's pointer.
  void ApplyTo(PointerInput& input);

  bool held() const { return held_; }
  size_t pending() const { return events_.size(); }
  // Whether anything arrived since the last ApplyTo, for the idle wait.
  bool busy() const { return !events_.empty(); }

  // Window points (origin top left) to drawable pixels (origin bottom left).
  static glm::vec2 PointsToPixels(glm::vec2 points, glm::vec2 windowPoints, glm::vec2 drawablePixels);
  static glm::vec2 NormalizedToPixels(glm::vec2 normalized, glm::vec2 drawablePixels);

 private:
  enum class Kind { Press, Move, Release, SecondPress, SecondMove, SecondRelease, Wheel };
  struct Event {
    Kind kind;
    glm::vec2 position;
    float notches = 0.0f;
  };
  // The second finger's events and the wheel go to the world as they come; they are no edges.
  static void ApplyBeside(const Event& e, PointerInput& input);
  void ApplyBesideUpToThePointer(PointerInput& input);
  void LiftSecond(glm::vec2 at);
  void Push(Kind kind, glm::vec2 position);

  std::deque<Event> events_;
  bool held_ = false;  // as the events so far leave it
  std::optional<int64_t> finger_;
  std::optional<int64_t> secondFinger_;
  bool mouseDown_ = false;
};

}  // namespace sky
