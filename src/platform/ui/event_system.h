#pragma once

#include <glm/vec2.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/world_system.h"

namespace sky {

class Canvas;
class Entity;
class UIButton;
class UIImage;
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
// element hit (a press on a button's icon presses the button).
//
// The hit test runs only when the pointer does something (a press begins, is held, ends, or the
// pointer moves), against a kept list of the elements that may take the pointer, in draw order. The
// list is made again only when the object trees change (World::structureVersion: UI that appears,
// goes or moves to another parent) or a canvas changes its order; whether an element takes the
// pointer now (enabled, takesPointer) and where its rectangle lies are read at the test itself, so
// UI that moves or resizes needs no new list. A frame without pointer activity leaves
// IsPointerOverUI as the last test found it: every use of it acts only on a press or a held pointer.
// Once a frame, at the input step:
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

  // How many times the hit test ran and the target list was made (for tests and benchmarks).
  int64_t hitTests() const { return hitTests_; }
  int64_t targetListsMade() const { return listsMade_; }

 private:
  // An element that may take the pointer, with the components that decide whether it does.
  struct Target {
    Entity* entity = nullptr;
    UIRect* rect = nullptr;
    UIImage* image = nullptr;
    bool control = false;  // carries a button, an input field or a slider
  };
  void RefreshTargets() const;
  bool TargetsCurrent() const;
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

  mutable std::vector<Target> targets_;
  mutable std::vector<std::pair<const Canvas*, int>> canvasOrders_;  // the canvases and their order
  mutable uint64_t targetsVersion_ = 0;
  mutable bool targetsMade_ = false;
  mutable int64_t hitTests_ = 0;
  mutable int64_t listsMade_ = 0;
  glm::vec2 routedPosition_{0.0f};
  bool routedOnce_ = false;

  Ref<UIButton> pressedButton_;
  Ref<UISlider> draggedSlider_;
  Ref<UIInputField> focused_;
  bool overUI_ = false;
  bool routed_ = false;  // the input step of the running frame has routed the pointer
};

}  // namespace sky
