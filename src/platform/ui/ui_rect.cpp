#include "platform/ui/ui_rect.h"

#include <vector>

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace sky {

void UIRect::Stretch(float left, float bottom, float right, float top) {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  pivot = glm::vec2(0.5f);
  sizeBeyondAnchors = glm::vec2(-(left + right), -(bottom + top));
  offsetFromAnchors = glm::vec2((left - right) * 0.5f, (bottom - top) * 0.5f);
}

Rect UIRect::Place(const Rect& parent, float scale) const {
  const glm::vec2 spanMin = parent.min + anchorMin * parent.size;
  const glm::vec2 spanMax = parent.min + anchorMax * parent.size;
  const glm::vec2 size = (spanMax - spanMin) + sizeBeyondAnchors * scale;
  const glm::vec2 pivotPoint = spanMin + (spanMax - spanMin) * pivot + offsetFromAnchors * scale;
  return Rect{pivotPoint - size * pivot, size};
}

Rect UIRect::ScreenRect() const {
  if (const Canvas* own = entity().Get<Canvas>()) return own->screenRect();
  // The chain of rectangles from this one up to the canvas, placed again from the top down.
  std::vector<const UIRect*> chain{this};
  Rect rect{glm::vec2(0.0f), world().screenSize()};
  float scale = 1.0f;
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    const Entity& o = t->entity();
    if (const Canvas* c = o.Get<Canvas>()) {
      rect = c->screenRect();
      scale = c->scaleFactor();
      break;
    }
    if (const UIRect* r = o.Get<UIRect>()) chain.push_back(r);
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = (*it)->Place(rect, scale);
  return rect;
}

bool UIRect::ContainsScreenPoint(glm::vec2 screenPoint) const {
  return ScreenRect().Contains(screenPoint);
}

Canvas* UIRect::canvas() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->entity().Get<Canvas>()) return c;
  return nullptr;
}

}  // namespace sky
