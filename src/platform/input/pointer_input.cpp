#include "platform/input/pointer_input.h"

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

void PointerInput::EndFrame() {
  state_.pressBegan = false;
  state_.released = false;
}

}  // namespace sky
