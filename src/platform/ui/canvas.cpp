/*
 * Turns screen pixels into canvas units through one factor, the smaller of the two side ratios.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/event_system.h"

namespace sky {

void Canvas::OnCreate() {
  world().System<EventSystem>();
}

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 portraitReference, glm::vec2 landscapeReference) {
  const glm::vec2 reference = screen.x > screen.y ? landscapeReference : portraitReference;
  // Negated so that NaN also ends up at 1, which keeps the division in size() off zero.
  if (!(screen.x > 0.0f && screen.y > 0.0f && reference.x > 0.0f && reference.y > 0.0f)) return 1.0f;
  // A 1080 x 2400 screen gives min(1, 1.25) = 1, so the canvas is 1080 x 2400 units.
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

float Canvas::scaleFactor() const {
  return ScaleFor(world().screenSize(), referenceResolution, landscapeReferenceResolution);
}

bool Canvas::landscape() const {
  const glm::vec2 screen = world().screenSize();
  return screen.x > screen.y;
}

Rect Canvas::screenRect() const {
  return Rect{glm::vec2(0.0f), world().screenSize()};
}

glm::vec2 Canvas::size() const {
  return world().screenSize() / scaleFactor();
}

}  // namespace sky
