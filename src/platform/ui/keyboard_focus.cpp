/*
 * Keeps the id of one on-screen control as the keyboard's focus, turns key presses into moves and
 * actions on it, and draws a ring round it. Press sorts the keys: some go to the back key or the
 * edited field, others to Activate or Move. Only the id is stored, and focused() looks the control
 * up again at each use, so a control that has gone simply yields null. OnInput opens the frame by
 * handing over a held primary press, and OnFrameEnd closes it by dropping a dead focus and placing
 * the ring.
 */
#include "platform/ui/keyboard_focus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/accessible_controls.h"
#include "platform/ui/back_navigation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/engine_ui_names.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

constexpr Color kRingColor{1.0f, 0.78f, 0.1f, 1.0f};
constexpr Color kRingShadow{0.05f, 0.05f, 0.1f, 0.9f};
// The least width: PlaceRing widens it on tall screens.
constexpr float kRingWidth = 6.0f;  // pixels, and as much again of shadow outside it
// The order is that of the edge numbers in Bar: 0 left, 1 bottom, 2 right, 3 top.
constexpr std::array<const char*, 4> kBars = {EngineUiNames::kFocusRingLeft, EngineUiNames::kFocusRingBottom,
                                              EngineUiNames::kFocusRingRight, EngineUiNames::kFocusRingTop};

// Screen pixels count upwards from the bottom left, so Up is positive y.
glm::vec2 Direction(KeyboardFocus::Key key) {
  switch (key) {
    case KeyboardFocus::Key::Left:
      return {-1.0f, 0.0f};
    case KeyboardFocus::Key::Right:
      return {1.0f, 0.0f};
    case KeyboardFocus::Key::Up:
      return {0.0f, 1.0f};
    case KeyboardFocus::Key::Down:
      return {0.0f, -1.0f};
    default:
      return {0.0f, 0.0f};
  }
}

// The nearest control that lies the arrow's way: what is straight ahead before what is off to a side.
int Nearest(const std::vector<AccessibleControl>& controls, int from, glm::vec2 way) {
  const glm::vec2 origin = controls[static_cast<size_t>(from)].rect.center();
  int best = -1;
  float bestScore = std::numeric_limits<float>::max();
  for (size_t i = 0; i < controls.size(); ++i) {
    const glm::vec2 offset = controls[i].rect.center() - origin;
    const float along = offset.x * way.x + offset.y * way.y;
    // A control less than one pixel ahead counts as level or behind, so an arrow can't pick it.
    if (static_cast<int>(i) == from || along < 1.0f) continue;
    const float across = std::abs(offset.x * way.y - offset.y * way.x);
    // Sideways distance costs double: a control 100 ahead and 40 aside scores 180 and loses to one
    // 150 straight ahead, which scores 150.
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Each bar of the ring: a stroke along one edge of the rectangle grown by the ring's width, kept on
// the screen (a control at its edge still shows its whole ring).
Rect Bar(const Rect& around, size_t edge, float width, glm::vec2 screen) {
  const glm::vec2 lo = glm::max(around.min - width, glm::vec2(0.0f));
  const glm::vec2 hi = glm::min(around.max() + width, screen);
  switch (edge) {
    case 0:
      return {lo, {width, hi.y - lo.y}};
    case 1:
      return {lo, {hi.x - lo.x, width}};
    case 2:
      return {{hi.x - width, lo.y}, {width, hi.y - lo.y}};
    default:
      return {{lo.x, hi.y - width}, {hi.x - lo.x, width}};
  }
}

}  // namespace

const AccessibleControl* KeyboardFocus::focused() {
  if (focusedId_.empty()) return nullptr;
  return world().System<AccessibleControls>().Find(focusedId_);
}

// An id that no shown control has is stored as empty, so it can't take the focus later when such a
// control appears.
void KeyboardFocus::Focus(const std::string& id) {
  focusedId_ = world().System<AccessibleControls>().Find(id) ? id : std::string();
}

void KeyboardFocus::Press(Key key) {
  EventSystem* events = world().FindSystem<EventSystem>();
  const bool editing = events && events->focusedField();
  switch (key) {
    case Key::Escape:
      if (BackNavigation* back = world().FindSystem<BackNavigation>()) back->Back();
      return;
    case Key::Enter:
      if (editing) {
        events->SetFocus(nullptr);
      } else {
        Activate();
      }
      return;
    case Key::Space:
      // While a field is edited the key is left alone here, so it doesn't also act on the focused
      // control.
      if (!editing) Activate();
      return;
    default:
      break;
  }
  const AccessibleControl* control = focused();
  // Left and right are used up by an adjustable control; up, down and Tab still leave it.
  if (control && control->adjust && (key == Key::Left || key == Key::Right)) {
    control->adjust(key == Key::Left ? -1 : 1);
    return;
  }
  Move(key);
}

void KeyboardFocus::Activate() {
  const AccessibleControl* control = focused();
  if (!control) {
    focusedId_.clear();
    // Held until OnInput, since a key may arrive between frames. Two presses before the same frame
    // give one primaryPressed() but add two to primaryPresses_.
    primaryHeld_ = true;
    ++primaryPresses_;
    return;
  }
  // The control's action may change the list it lies in.
  const std::function<void()> act = control->activate;
  // Calling an empty std::function would throw, so a control without an action is passed over.
  if (act) act();
}

void KeyboardFocus::Move(Key key) {
  const std::vector<AccessibleControl>& controls = world().System<AccessibleControls>().Current();
  if (controls.empty()) {
    focusedId_.clear();
    return;
  }
  const int count = static_cast<int>(controls.size());
  int at = -1;
  for (int i = 0; i < count; ++i)
    if (controls[static_cast<size_t>(i)].id == focusedId_) at = i;
  // With nothing focused, any arrow lands on the first control.
  int next = 0;
  if (key == Key::Tab) {
    next = at < 0 ? 0 : (at + 1) % count;
  } else if (key == Key::ShiftTab) {
    // Adding count first keeps the remainder from going negative: of 5 controls, from 0 it gives
    // (0 + 5 - 1) % 5 = 4.
    next = at < 0 ? count - 1 : (at + count - 1) % count;
  } else if (at >= 0) {
    next = Nearest(controls, at, Direction(key));
    // With no control that way the focus stays where it is.
    if (next < 0) return;
  }
  focusedId_ = controls[static_cast<size_t>(next)].id;
}

void KeyboardFocus::OnInput() {
  // The exchange empties the held flag, so one press is seen in one frame only; OnFrameEnd then
  // lowers primary_.
  primary_ = std::exchange(primaryHeld_, false);
  if (InputOf(world()).state().pressBegan) focusedId_.clear();
}

void KeyboardFocus::OnFrameEnd() {
  primary_ = false;
  // Without this the old id would take the focus back if its control were shown again.
  if (!focusedId_.empty() && !focused()) focusedId_.clear();
  PlaceRing();
}

// Made at the first focus and again if it was destroyed. The shadow comes before its bar because
// PlaceRing tells them apart by their order among the children.
Entity& KeyboardFocus::Ring() {
  if (Entity* ring = ring_.get(); ring && !ring->destroyed()) return *ring;
  Entity& canvas = UiBuilder::Canvas(world(), EngineUiNames::kFocusRing, kRingSortingOrder);
  world().KeepAcrossScenes(canvas);
  for (const char* name : kBars) {
    UiBuilder::Image(world(), std::string(name) + "Shadow", canvas.transform(), {}, kRingShadow);
    UiBuilder::Image(world(), name, canvas.transform(), {}, kRingColor);
  }
  ring_ = Ref<Entity>(&canvas);
  return canvas;
}

void KeyboardFocus::PlaceRing() {
  const AccessibleControl* control = focusedId_.empty() ? nullptr : focused();
  if (!control) {
    if (Entity* ring = ring_.get(); ring && !ring->destroyed() && ring->active()) ring->SetActive(false);
    return;
  }
  Entity& ring = Ring();
  if (!ring.active()) ring.SetActive(true);
  const Canvas* canvas = ring.Get<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // Grows with the screen: 1920 pixels high gives 6, 2560 gives 8.
  const float width = std::max(kRingWidth, std::round(world().screenSize().y / 320.0f));
  // Children in pairs: each bar's shadow, then the bar, which lies inside it.
  size_t child = 0;
  for (Transform* t : ring.transform().children()) {
    UIRect* placed = t->entity().Get<UIRect>();
    if (!placed) continue;
    // Child 5, for instance, is edge 2, and being odd it is the bar of the right edge, not its
    // shadow.
    const size_t edge = child / 2;
    const bool shadow = child % 2 == 0;
    ++child;
    if (edge >= kBars.size()) break;
    const glm::vec2 screen = world().screenSize();
    // The shadow outside the ring, the ring outside the control; both pulled in at the screen's edge.
    const Rect inner{glm::max(control->rect.min, glm::vec2(2.0f * width)),
                     glm::min(control->rect.max(), screen - 2.0f * width) -
                         glm::max(control->rect.min, glm::vec2(2.0f * width))};
    const Rect around = shadow ? Rect{inner.min - width, inner.size + 2.0f * width} : inner;
    const Rect bar = Bar(around, edge, width, screen);
    placed->anchorMin = placed->anchorMax = glm::vec2(0.0f);
    placed->pivot = glm::vec2(0.0f);
    // Pinned to the canvas's lower-left corner, the bar takes its pixels divided by the scale as
    // canvas units: 94 pixels at scale 2 is 47.
    placed->offsetFromAnchors = bar.min / scale;
    placed->sizeBeyondAnchors = bar.size / scale;
  }
}

}  // namespace sky
