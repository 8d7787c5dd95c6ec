#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/event_system.h"

namespace sky {

void Canvas::OnCreate() {
  world().System<EventSystem>();
}

float Canvas::scaleFactor() const {
  const glm::vec2 screen = world().screenSize();
  if (!(screen.x > 0.0f && screen.y > 0.0f && referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
    return 1.0f;
  return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

Rect Canvas::screenRect() const {
  return Rect{glm::vec2(0.0f), world().screenSize()};
}

glm::vec2 Canvas::size() const {
  return world().screenSize() / scaleFactor();
}

}  // namespace sky
