#pragma once

#include "platform/core/component.h"
#include "platform/render/color.h"

namespace sky {

// A filled rectangle (optionally with rounded corners) over its object's UIRect. A panel or window
// is an object with a UIRect and a UIImage; showing and hiding it is Entity::SetActive.
// An image that takesPointer stops presses: what lies under it gets none.
class UIImage : public ComponentOf<UIImage> {
 public:
  UIImage() = default;
  explicit UIImage(Color color) : color_(color) {}

  bool takesPointer = true;
  float cornerRadius = 0.0f;  // canvas units; the backend rounds the corners by it

  // The colour the game set.
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  // The colour drawn: the game's colour times the tint of the control that uses this image as its
  // target (a dimmed button, a pressed one), white when none.
  Color shownColor() const;
  // Set by a control on another object whose target this image is (a control on this object is
  // asked directly).
  void SetTint(Color tint) { tint_ = tint; }

 private:
  Color color_{1.0f, 1.0f, 1.0f, 1.0f};
  Color tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace sky
