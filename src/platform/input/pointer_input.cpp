/*
 * Gathers pointer events into one PointerState for the frame's steps to read. Events set flags and
 * add up wheel notches; EndFrame, run from the world system's frame-end hook, clears only what
 * lasts one frame.
 */
#include "platform/input/pointer_input.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/core/world_system.h"

namespace sky {

void PointerInput::Press(glm::vec2 position) {
  state_.position = position;
  state_.pressBegan = true;
  state_.held = true;
}

void PointerInput::Move(glm::vec2 position) {
  state_.position = position;
}

void PointerInput::Release() {
  // A release without a press ends nothing, so it must not raise the released flag.
  if (!state_.held) return;
  // pressBegan is left set: a press and release that both arrive before one frame show there as
  // began and released, with held false.
  state_.held = false;
  state_.released = true;
}

void PointerInput::PressSecond(glm::vec2 position) {
  state_.secondHeld = true;
  state_.secondPosition = position;
}

void PointerInput::MoveSecond(glm::vec2 position) {
  state_.secondPosition = position;
}

void PointerInput::ReleaseSecond() {
  state_.secondHeld = false;
}

void PointerInput::Scroll(float notches) {
  // A broken value from a device must not turn into an endless zoom.
  if (std::isfinite(notches)) state_.wheel += notches;
}

void PointerInput::EndFrame() {
  state_.pressBegan = false;
  state_.released = false;
  state_.wheel = 0.0f;
}

namespace {

// Holds a world's pointer and ends its frame.
class PointerInputSystem final : public WorldSystem {
 public:
  explicit PointerInputSystem(World& world) : WorldSystem(world) {}
  void OnFrameEnd() override { input.EndFrame(); }
  PointerInput input;
};

}  // namespace

PointerInput& InputOf(World& world) {
  return world.System<PointerInputSystem>().input;
}

}  // namespace sky
