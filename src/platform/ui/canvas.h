#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace sky {

// The root of a UI tree: it covers the whole screen, and the UIRect positions and sizes below it are
// in canvas units, laid out for a 1080 x 1920 portrait screen.
//
// Scale: one canvas unit is scaleFactor() pixels, with scaleFactor() = min(screen width / 1080,
// screen height / 1920). The reference screen therefore always fits inside the real one: on a wider
// or taller screen the canvas gains room along that side instead of pushing anything out of view.
//
// Several canvases are drawn in the order of sortingOrder (ties in creation order); a later canvas
// is drawn over an earlier one and takes the pointer first.
class Canvas : public ComponentOf<Canvas> {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  int sortingOrder = 0;

  // A canvas needs someone to route the pointer to its widgets: it makes the world's event system.
  void OnCreate() override;

  float scaleFactor() const;
  // The whole screen, in pixels.
  Rect screenRect() const;
  // The canvas's own size in canvas units (the screen divided by the scale factor).
  glm::vec2 size() const;
};

}  // namespace sky
