#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace sky {

// The root of a UI tree: it covers the whole screen, and the UIRect positions and sizes below it are
// in canvas units, laid out for a 1080 x 1920 portrait screen, or for a 1920 x 1080 landscape one
// while the screen is wider than tall (LandscapePlacements moves what a landscape screen holds
// otherwise).
//
// Scale: one canvas unit is scaleFactor() pixels, with scaleFactor() = min(screen width / reference
// width, screen height / reference height) for the reference of the screen's orientation. The
// reference screen therefore always fits inside the real one: on a wider or taller screen the canvas
// gains room along that side instead of pushing anything out of view. A phone turned on its side
// keeps its touch targets and its text as large as upright, instead of shrinking them to fit a
// portrait layout into its short side.
//
// Several canvases are drawn in the order of sortingOrder (ties in creation order); a later canvas
// is drawn over an earlier one and takes the pointer first.
class Canvas : public ComponentOf<Canvas> {
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  glm::vec2 landscapeReferenceResolution{1920.0f, 1080.0f};
  int sortingOrder = 0;

  // A canvas needs someone to route the pointer to its widgets: it makes the world's event system.
  void OnCreate() override;

  float scaleFactor() const;
  // Whether the screen is wider than tall, and the landscape reference is the one in use.
  bool landscape() const;
  // Units a pixel for a screen of that size, as scaleFactor() takes it for the world's screen.
  static float ScaleFor(glm::vec2 screen, glm::vec2 portraitReference, glm::vec2 landscapeReference);
  // The whole screen, in pixels.
  Rect screenRect() const;
  // The canvas's own size in canvas units (the screen divided by the scale factor).
  glm::vec2 size() const;
};

}  // namespace sky
