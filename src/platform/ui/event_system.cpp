/*
 * Finds what lies under the pointer and turns presses, drags and releases into clicks, slider
 * values and focus. OnInput() makes one hit test a frame when there is something to route and
 * hands its result to Press() and Release(), which share the pressed button and dragged slider
 * through Refs. HitAt() walks a kept list of possible targets that RefreshTargets() rebuilds when
 * it is out of date.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"

namespace sky {
namespace {

template <class T>
T* Enabled(const Entity& object) {
  T* t = object.Get<T>();
  return t && t->enabled() ? t : nullptr;
}

bool HasControl(const Entity& o) {
  // Interactable is not asked: an enabled button that is not interactable still covers what lies
  // under it, and Press() then ignores it.
  return Enabled<UIButton>(o) || Enabled<UIInputField>(o) || Enabled<UISlider>(o);
}

void CollectShown(Transform& t, std::vector<UIRect*>& out) {
  Entity& o = t.entity();
  // An inactive object hides its whole subtree. One without a UIRect is passed through to its
  // children.
  if (o.destroyed() || !o.activeInTree()) return;
  if (UIRect* rect = o.Get<UIRect>()) out.push_back(rect);
  for (Transform* child : t.children()) CollectShown(*child, out);
}

bool UnderAnotherCanvas(const Canvas& canvas) {
  for (const Transform* t = canvas.transform().parent(); t; t = t->parent())
    if (t->entity().Get<Canvas>()) return true;
  return false;
}

std::vector<Canvas*> TopCanvases(const World& world) {
  std::vector<Canvas*> canvases = world.FindAll<Canvas>();
  // A nested canvas is reached by the walk from its outermost one, so starting from it too would
  // list its elements twice. Its own sortingOrder has no effect.
  std::erase_if(canvases, [](const Canvas* c) { return UnderAnotherCanvas(*c); });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

}  // namespace

std::vector<UIRect*> EventSystem::ShownRects() const {
  std::vector<UIRect*> out;
  for (Canvas* canvas : TopCanvases(world())) CollectShown(canvas->transform(), out);
  return out;
}

bool EventSystem::TargetsCurrent() const {
  // The version must be checked first: canvasOrders_ holds plain pointers, which are read only
  // while the structure is the one they were collected from.
  if (!targetsMade_ || targetsVersion_ != world().structureVersion()) return false;
  for (const auto& [canvas, order] : canvasOrders_)
    if (canvas->sortingOrder != order) return false;
  return true;
}

void EventSystem::RefreshTargets() const {
  if (TargetsCurrent()) return;
  targets_.clear();
  canvasOrders_.clear();
  for (Canvas* canvas : TopCanvases(world())) {
    canvasOrders_.emplace_back(canvas, canvas->sortingOrder);
    std::vector<UIRect*> shown;
    CollectShown(canvas->transform(), shown);
    for (UIRect* rect : shown) {
      Entity& o = rect->entity();
      // Components are noted whether enabled or not, since HitAt() reads that at each test and
      // enabling one needs no new list.
      Target target{&o, rect, o.Get<UIImage>(),
                    o.Get<UIButton>() || o.Get<UIInputField>() || o.Get<UISlider>()};
      if (target.image || target.control) targets_.push_back(target);
    }
  }
  targetsVersion_ = world().structureVersion();
  targetsMade_ = true;
  ++listsMade_;
}

EventSystem::Hit EventSystem::HitAt(glm::vec2 screenPoint) const {
  RefreshTargets();
  ++hitTests_;
  Hit hit;
  // Backwards through the draw order, so the first match is the topmost element.
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    const bool takes = (it->image && it->image->enabled() && it->image->takesPointer) ||
                       (it->control && HasControl(*it->entity));
    if (takes && it->rect->ContainsScreenPoint(screenPoint)) {
      hit.element = it->entity;
      break;
    }
  }
  // The press goes to the nearest control at or above the element, inside its canvas.
  for (Transform* t = hit.element ? &hit.element->transform() : nullptr; t; t = t->parent()) {
    const Entity& o = t->entity();
    // The control is checked before the canvas, so one on the canvas object itself still answers.
    // With no control found, the element alone remains, as with a window's background that just
    // blocks the pointer.
    if (HasControl(o)) {
      hit.button = Enabled<UIButton>(o);
      hit.field = Enabled<UIInputField>(o);
      hit.slider = Enabled<UISlider>(o);
      break;
    }
    if (o.Get<Canvas>()) break;
  }
  return hit;
}

Entity* EventSystem::RaycastAt(glm::vec2 screenPoint) const {
  return HitAt(screenPoint).element;
}

bool EventSystem::IsPointerOverUI() const {
  if (routed_) return overUI_;
  return HitAt(InputOf(world()).state().position).element != nullptr;
}

void EventSystem::OnInput() {
  const PointerState& pointer = InputOf(world()).state();
  // The first frame counts as moved wherever the pointer is, so overUI_ starts from a real test.
  const bool moved = !routedOnce_ || pointer.position != routedPosition_;
  if (!pointer.pressBegan && !pointer.held && !pointer.released && !moved && pointer.wheel == 0.0f) {
    // Nothing to route; what the pointer is over matters only to a press, a held pointer or a turn of
    // the wheel (which must not zoom what lies under a window).
    routed_ = true;
    return;
  }
  routedOnce_ = true;
  routedPosition_ = pointer.position;
  const Hit hit = HitAt(pointer.position);
  overUI_ = hit.element != nullptr;
  // Set before any listener runs, so a click handler that asks IsPointerOverUI() gets this frame's
  // result.
  routed_ = true;
  // Press comes first so that the slider it picks takes its value at once, and release last so
  // that a press and release in one frame still make a click.
  if (pointer.pressBegan) Press(hit);
  if (pointer.pressBegan || pointer.held) DragSlider(pointer.position);
  // Sliding off the button while holding lifts it, and sliding back presses it again.
  if (UIButton* button = pressedButton_.get()) button->SetPressed(pointer.held && hit.button == button);
  if (pointer.released) Release(hit);
}

void EventSystem::Press(const Hit& hit) {
  // A press on anything but an interactable field clears the focus.
  SetFocus(hit.field && hit.field->interactable() ? hit.field : nullptr);
  pressedButton_ = hit.button && hit.button->interactable() ? Ref<UIButton>(hit.button) : Ref<UIButton>();
  draggedSlider_ = hit.slider && hit.slider->interactable() ? Ref<UISlider>(hit.slider) : Ref<UISlider>();
}

void EventSystem::DragSlider(glm::vec2 screenPoint) {
  UISlider* slider = draggedSlider_.get();
  if (!slider) return;
  const UIRect* rect = slider->entity().Get<UIRect>();
  if (!slider->isRunning() || !slider->interactable() || !rect) {
    // The drag ends for good here: a slider that becomes usable again needs a new press.
    draggedSlider_.reset();
    return;
  }
  const Rect r = rect->ScreenRect();
  if (r.size.x <= 0.0f) return;
  // For a slider starting at x 100 and 200 wide, a pointer at 150 gives 0.25. Beyond the ends the
  // value passed on lies outside 0 to 1.
  slider->SetNormalizedValue((screenPoint.x - r.min.x) / r.size.x);
}

void EventSystem::Release(const Hit& hit) {
  draggedSlider_.reset();
  UIButton* button = pressedButton_.get();
  // Forgotten before Click(), so listeners run with no press pending.
  pressedButton_.reset();
  if (!button) return;
  button->SetPressed(false);
  if (hit.button == button) button->Click();
}

UIInputField* EventSystem::focusedField() {
  UIInputField* field = focused_.get();
  // Asking for the field also drops a focus that is no longer valid, so typing cannot reach a
  // hidden field.
  if (field && (!field->isRunning() || !field->interactable())) {
    SetFocus(nullptr);
    return nullptr;
  }
  return field;
}

void EventSystem::SetFocus(UIInputField* field) {
  UIInputField* old = focused_.get();
  // Without this, setting the same field again would send it a loss and a gain of focus.
  if (old == field) return;
  if (old) old->SetFocused(false);
  // The old field is told while focused_ still names it, the new one once focused_ names it.
  focused_ = Ref<UIInputField>(field);
  if (field) field->SetFocused(true);
}

bool EventSystem::TypeText(std::string_view text) {
  UIInputField* field = focusedField();
  if (!field) return false;
  field->TypeText(text);
  return true;
}

bool EventSystem::DeleteBackward() {
  // Goes through focusedField() rather than focused_, for its check that the field is still
  // usable.
  UIInputField* field = focusedField();
  if (!field) return false;
  field->DeleteBackward();
  return true;
}

}  // namespace sky
