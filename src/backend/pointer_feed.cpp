/*
 * Queues mouse, wheel and finger input as events in bottom-left pixels, then replays them into a
 * PointerInput. The mouse and the first finger compete for one pointer, with held_ marking it
 * taken, while a second finger runs beside the first. ApplyTo delivers at most one press or
 * release of the main pointer per call, so a quick tap is spread over two calls.
 */
#include "backend/pointer_feed.h"

#include "platform/input/pointer_input.h"

namespace sky {

// Scales and flips y: with an 800x600 window on 1600x1200 pixels, the point (100, 50) becomes
// (200, 1100). An empty window dimension falls back to a ratio of 1.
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
  const bool move = kind == Kind::Move || kind == Kind::SecondMove;
  // Only the newest event may be overwritten; merging past a press or release would change where
  // it happens.
  if (move && !events_.empty() && events_.back().kind == kind) {
    events_.back().position = position;
    return;
  }
  events_.push_back({kind, position});
}

void PointerFeed::MouseWheel(float notches) {
  if (notches == 0.0f) return;
  if (!events_.empty() && events_.back().kind == Kind::Wheel) {
    // Notches add up, so 1 followed by 2 is delivered as a single scroll of 3.
    events_.back().notches += notches;
    return;
  }
  events_.push_back({Kind::Wheel, glm::vec2(0.0f), notches});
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
  // A press that MouseDown ignored never set mouseDown_, so its release is dropped here too.
  if (!mouseDown_) return;
  mouseDown_ = false;
  held_ = false;
  // Release carries no position into PointerInput, so the final place is sent as a move first.
  Push(Kind::Move, pixels);
  Push(Kind::Release, pixels);
}

void PointerFeed::FingerDown(int64_t finger, glm::vec2 normalized, glm::vec2 screen) {
  const glm::vec2 at = NormalizedToPixels(normalized, screen);
  // A second finger counts only beside a first finger, not beside a held mouse button; a third one
  // is ignored.
  if (finger_ && !secondFinger_ && finger != *finger_) {
    secondFinger_ = finger;
    Push(Kind::SecondPress, at);
    return;
  }
  if (finger_ || held_) return;
  finger_ = finger;
  held_ = true;
  Push(Kind::Press, at);
}

void PointerFeed::FingerMove(int64_t finger, glm::vec2 normalized, glm::vec2 screen) {
  if (secondFinger_ == finger) {
    Push(Kind::SecondMove, NormalizedToPixels(normalized, screen));
    return;
  }
  // An empty finger_ differs from any id, so fingers whose press was ignored are dropped here.
  if (finger_ != finger) return;
  Push(Kind::Move, NormalizedToPixels(normalized, screen));
}

void PointerFeed::FingerUp(int64_t finger, glm::vec2 normalized, glm::vec2 screen) {
  const glm::vec2 at = NormalizedToPixels(normalized, screen);
  if (secondFinger_ == finger) {
    LiftSecond(at);
    return;
  }
  if (finger_ != finger) return;
  // The pinch ends with the first finger; the second one is no pointer of its own.
  if (secondFinger_) LiftSecond(at);
  finger_.reset();
  held_ = false;
  Push(Kind::Move, at);
  Push(Kind::Release, at);
}

void PointerFeed::LiftSecond(glm::vec2 at) {
  secondFinger_.reset();
  Push(Kind::SecondRelease, at);
}

// Ends a hold without a known position: the zeros are not used, as ApplyTo passes none on for
// releases, and the pointer stays where its last move left it. Events already queued are still
// delivered first.
void PointerFeed::Cancel() {
  if (!held_) return;
  if (secondFinger_) LiftSecond(glm::vec2(0.0f));
  finger_.reset();
  mouseDown_ = false;
  held_ = false;
  events_.push_back({Kind::Release, glm::vec2(0.0f)});
}

// Unlike Cancel, this discards what is queued and sends no release.
void PointerFeed::Clear() {
  events_.clear();
  held_ = false;
  mouseDown_ = false;
  finger_.reset();
  secondFinger_.reset();
}

// With Move, Press, SecondPress, Move, Release queued, the first call applies the first three and
// the next call the last two.
void PointerFeed::ApplyTo(PointerInput& input) {
  // Moves up to the next edge, then the edge; the first finger's events after it wait, so a press
  // lands where it began. The second finger and the wheel have no edges to keep apart.
  while (!events_.empty()) {
    // Copied, because pop_front destroys the queued event.
    const Event e = events_.front();
    events_.pop_front();
    switch (e.kind) {
      case Kind::Press:
        input.Press(e.position);
        ApplyBesideUpToThePointer(input);
        return;
      case Kind::Move:
        input.Move(e.position);
        break;
      case Kind::Release:
        input.Release();
        ApplyBesideUpToThePointer(input);
        return;
      default:
        ApplyBeside(e, input);
        break;
    }
  }
}

// Hands over second-finger and wheel events right behind an edge in the same call, stopping at the
// first main pointer event so the order is kept.
void PointerFeed::ApplyBesideUpToThePointer(PointerInput& input) {
  while (!events_.empty() && events_.front().kind != Kind::Press && events_.front().kind != Kind::Move &&
         events_.front().kind != Kind::Release) {
    ApplyBeside(events_.front(), input);
    events_.pop_front();
  }
}

void PointerFeed::ApplyBeside(const Event& e, PointerInput& input) {
  switch (e.kind) {
    case Kind::SecondPress:
      input.PressSecond(e.position);
      break;
    case Kind::SecondMove:
      input.MoveSecond(e.position);
      break;
    case Kind::SecondRelease:
      input.ReleaseSecond();
      break;
    case Kind::Wheel:
      input.Scroll(e.notches);
      break;
    default:
      break;
  }
}

}  // namespace sky
