#include "platform/ui/ui_rect.h"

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

// That of the nearest canvas or UIRect from t up, each placed in its own parent's, top down, with
// the scale of the canvas at the top. Asked for many times a frame, so it recurses instead of
// keeping the chain in a list.
Rect UIRect::ParentRect(const Transform* t, const World& world, float& scale) {
  for (; t; t = t->parent()) {
    const Entity& o = t->entity();
    if (const Canvas* c = o.Get<Canvas>()) {
      scale = c->scaleFactor();
      return c->screenRect();
    }
    if (const UIRect* r = o.Get<UIRect>()) {
      const Rect parent = ParentRect(t->parent(), world, scale);
      return r->Place(parent, scale);
    }
  }
  scale = 1.0f;
  return Rect{glm::vec2(0.0f), world.screenSize()};
}

Rect UIRect::ScreenRect() const {
  if (const Canvas* own = entity().Get<Canvas>()) return own->screenRect();
  float scale = 1.0f;
  const Rect parent = ParentRect(transform().parent(), world(), scale);
  return Place(parent, scale);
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
