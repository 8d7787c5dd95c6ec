#pragma once

#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/world_system.h"

namespace sky {

class Entity;
class UIButton;
class UIInputField;
class UIRect;
class UISlider;

// Routes the pointer to the UI: world.System<EventSystem>().
//
// Elements that take the pointer: objects active in the hierarchy, with a UIRect under a Canvas,
// that carry a UIImage with takesPointer, a UIButton, a UIInputField or a UISlider (enabled).
// Draw order is canvas by canvas (see Canvas::sortingOrder), and inside a canvas the hierarchy
// order: a parent before its children, earlier siblings before later ones. What is drawn last is
// on top and takes the pointer first, so an open window covers what lies under it, and an inactive
// one takes nothing.
//
// The control that answers a press is the nearest button, input field or slider at or above the
// element hit (a press on a button's icon presses the button). Once a frame, at the input step:
// - a press on an interactable button, then a release over the same button while it is still
//   shown and interactable, is a click: its listeners run there and then;
// - a press on an input field focuses it (a press anywhere else takes the focus away); typed text
//   goes to the focused field through TypeText;
// - a press on an interactable slider sets it from the pointer's x, and it follows the pointer
//   while the press is held.
class EventSystem : public WorldSystem {
 public:
  explicit EventSystem(World& world) : WorldSystem(world) {}

  void OnInput() override;
  void OnFrameEnd() override { routed_ = false; }

  // Whether the pointer is over an element that takes it: as found at this frame's input step,
  // or, between frames, at the pointer's present position.
  bool IsPointerOverUI() const;

  // The topmost element that takes the pointer at a screen point, or null.
  Entity* RaycastAt(glm::vec2 screenPoint) const;

  // The focused input field, if it is still shown and interactable.
  UIInputField* focusedField();
  void SetFocus(UIInputField* field);
  // One edit of the focused field (see UIInputField::TypeText); false when no field has the focus.
  bool TypeText(std::string_view text);
  bool DeleteBackward();

  // Every shown UI element in draw order, for the backend to draw.
  std::vector<UIRect*> ShownRects() const;

 private:
  struct Hit {
    Entity* element = nullptr;
    UIButton* button = nullptr;
    UIInputField* field = nullptr;
    UISlider* slider = nullptr;
  };
  Hit HitAt(glm::vec2 screenPoint) const;
  void Press(const Hit& hit);
  void DragSlider(glm::vec2 screenPoint);
  void Release(const Hit& hit);

  Ref<UIButton> pressedButton_;
  Ref<UISlider> draggedSlider_;
  Ref<UIInputField> focused_;
  bool overUI_ = false;
  bool routed_ = false;  // the input step of the running frame has routed the pointer
};

}  // namespace sky
