#include "platform/input/pointer_input.h"

#include <cmath>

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
  if (!state_.held) return;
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

}  // namespace sky
