#include "backend/pointer_feed.h"

#include "platform/input/pointer_input.h"

namespace sky {

glm::vec2 PointerFeed::PointsToPixels(glm::vec2 points, glm::vec2 windowPoints, glm::vec2 drawablePixels) {
  const glm::vec2 ratio(windowPoints.x > 0.0f ? drawablePixels.x / windowPoints.x : 1.0f,
                        windowPoints.y > 0.0f ? drawablePixels.y / windowPoints.y : 1.0f);
  return glm::vec2(points.x * ratio.x, drawablePixels.y - points.y * ratio.y);
}

glm::vec2 PointerFeed::NormalizedToPixels(glm::vec2 normalized, glm::vec2 drawablePixels) {
  return glm::vec2(normalized.x * drawablePixels.x, (1.0f - normalized.y) * drawablePixels.y);
}

void PointerFeed::Push(Kind kind, glm::vec2 position) {
  // Consecutive moves only matter for where they end.
  if (kind == Kind::Move && !events_.empty() && events_.back().kind == Kind::Move) {
    events_.back().position = position;
    return;
  }
  events_.push_back({kind, position});
}

void PointerFeed::MouseDown(glm::vec2 pixels) {
  // A finger owns the pointer while it is down.
  if (finger_ || held_) return;
  mouseDown_ = true;
  held_ = true;
  Push(Kind::Press, pixels);
}

void PointerFeed::MouseMove(glm::vec2 pixels) {
  if (finger_) return;
  Push(Kind::Move, pixels);
}

void PointerFeed::MouseUp(glm::vec2 pixels) {
  if (!mouseDown_) return;
  mouseDown_ = false;
  held_ = false;
  Push(Kind::Move, pixels);
  Push(Kind::Release, pixels);
}

void PointerFeed::FingerDown(int64_t finger, glm::vec2 normalized, glm::vec2 screen) {
  if (finger_ || held_) return;
  finger_ = finger;
  held_ = true;
  Push(Kind::Press, NormalizedToPixels(normalized, screen));
}

void PointerFeed::FingerMove(int64_t finger, glm::vec2 normalized, glm::vec2 screen) {
  if (finger_ != finger) return;
  Push(Kind::Move, NormalizedToPixels(normalized, screen));
}

void PointerFeed::FingerUp(int64_t finger, glm::vec2 normalized, glm::vec2 screen) {
  if (finger_ != finger) return;
  finger_.reset();
  held_ = false;
  const glm::vec2 at = NormalizedToPixels(normalized, screen);
  Push(Kind::Move, at);
  Push(Kind::Release, at);
}

void PointerFeed::Cancel() {
  if (!held_) return;
  finger_.reset();
  mouseDown_ = false;
  held_ = false;
  events_.push_back({Kind::Release, glm::vec2(0.0f)});
}

void PointerFeed::Clear() {
  events_.clear();
  held_ = false;
  mouseDown_ = false;
  finger_.reset();
}

void PointerFeed::ApplyTo(PointerInput& input) {
  // Moves up to the next edge, then the edge; what follows it waits, so a press lands where it began.
  while (!events_.empty()) {
    const Event e = events_.front();
    events_.pop_front();
    switch (e.kind) {
      case Kind::Press:
        input.Press(e.position);
        return;
      case Kind::Move:
        input.Move(e.position);
        break;
      case Kind::Release:
        input.Release();
        return;
    }
  }
}

}  // namespace sky
