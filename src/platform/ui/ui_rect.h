#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace sky {

class Canvas;
class Transform;
class World;

// The rectangle of a UI element, placed inside the rectangle of its nearest ancestor that has a
// UIRect or a Canvas (objects in between without either are passed through):
// - the anchors are fractions of the parent rectangle (0,0 lower left, 1,1 upper right); equal
//   anchors pin the element to a point, different ones stretch it with the parent;
// - sizeBeyondAnchors is the element's size beyond the anchor span, in canvas units;
// - the pivot is the element's own reference point (fractions of its size), and offsetFromAnchors
//   is the offset of the pivot from the anchor point that the pivot's fractions pick inside the
//   anchor span, in canvas units.
// The transform's position, rotation and scale play no part in a UI element's rectangle.
// Without a Canvas above, the parent is the whole screen at a scale of one pixel per unit.
class UIRect : public ComponentOf<UIRect> {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 offsetFromAnchors{0.0f, 0.0f};
  glm::vec2 sizeBeyondAnchors{100.0f, 100.0f};

  // Fills the parent, less the given margins (canvas units) on each side.
  void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

  // The element's rectangle on the screen, in pixels. The rectangle of an object with a Canvas is
  // the whole screen.
  Rect ScreenRect() const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;

  // The canvas this element belongs to (its own object's or the nearest above), or null.
  Canvas* canvas() const;

 private:
  // The rectangle that an element under t is placed in, and the scale it is placed at.
  static Rect ParentRect(const Transform* t, const World& world, float& scale);
  // This element's rectangle inside its parent's rectangle.
  Rect Place(const Rect& parent, float scale) const;
};

}  // namespace sky
