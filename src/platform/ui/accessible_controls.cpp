/*
 * Builds the list of controls a player can act on now, each with a spoken label and callbacks to
 * use it. Current() is the gate: the first call in a frame has Make() gather the UI's controls
 * from the event system, sort them and append what the sources add, and later calls in that frame
 * get the same list. Find() and version() go through Current(), so they answer for the list of the
 * present frame. The version grows only when SameAs() finds a difference.
 */
#include "platform/ui/accessible_controls.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

// The shown captions of an object and what lies under it, in tree order, one line each.
void Captions(const Transform& t, std::string& out) {
  const Entity& o = t.entity();
  if (o.destroyed() || !o.activeInTree()) return;
  // A disabled or empty text adds nothing itself, but the objects under it are still read.
  if (const UIText* text = o.Get<UIText>(); text && text->enabled() && !text->text().empty()) {
    if (!out.empty()) out += ' ';
    // A line break inside a caption becomes a space: "Buy" followed by "10\ncoins" gives "Buy 10
    // coins".
    for (const char c : text->text()) out += c == '\n' ? ' ' : c;
  }
  for (const Transform* child : t.children()) Captions(*child, out);
}

// The given name wins, then the captions under the object, and the object's own name is the last
// resort.
std::string NameOf(const Entity& o, const std::string& given) {
  if (!given.empty()) return given;
  std::string caption;
  Captions(o.transform(), caption);
  return caption.empty() ? o.name() : caption;
}

// Asks the pointer's own hit test, so a hit on an icon inside the control counts for it, while a
// window over its centre hides it. A window over just a corner does not.
bool Reachable(World& world, const Entity& o, const Rect& rect) {
  if (rect.size.x <= 0.0f || rect.size.y <= 0.0f) return false;
  const Entity* hit = world.System<EventSystem>().RaycastAt(rect.center());
  return hit && hit->transform().IsChildOf(o.transform());
}

// Top rows first, left to right in a row: a control starts a new row when its middle lies below the
// bottom of the row's first control.
void ReadingOrder(std::vector<AccessibleControl>& controls) {
  // y grows upwards, so the highest top edge comes first. Equal tops keep their draw order.
  std::stable_sort(
      controls.begin(), controls.end(),
      [](const AccessibleControl& a, const AccessibleControl& b) { return a.rect.max().y > b.rect.max().y; });
  for (auto row = controls.begin(); row != controls.end();) {
    const float bottom = row->rect.min.y;
    // With a first control from y 100 to 200, one centred at 120 joins the row and one centred at
    // 90 begins the next. Reachable() has dropped empty rectangles, so a control never ends its
    // own row and the loop moves on.
    auto end = std::find_if(row, controls.end(),
                            [bottom](const AccessibleControl& c) { return c.rect.center().y < bottom; });
    std::stable_sort(row, end, [](const AccessibleControl& a, const AccessibleControl& b) {
      return a.rect.min.x < b.rect.min.x;
    });
    row = end;
  }
}

AccessibleControl ButtonControl(UIButton& button, const Rect& rect) {
  // The callback holds a Ref and looks the button up when it runs, because the list may outlast
  // the button.
  Ref<UIButton> link(&button);
  return {button.entity().name(),
          NameOf(button.entity(), button.accessibleName),
          AccessibleControl::Role::Button,
          rect,
          [link] {
            if (UIButton* b = link.get()) b->Click();
          },
          nullptr};
}

AccessibleControl SliderControl(UISlider& slider, const Rect& rect) {
  Ref<UISlider> link(&slider);
  // The rounded value is part of the label, so a move from 45% to 46% makes the control differ and
  // raises the version. In adjust, two steps up from 0.9 are clamped to 1.
  const int percent = static_cast<int>(std::lround(slider.normalizedValue() * 100.0f));
  return {slider.entity().name(),
          NameOf(slider.entity(), slider.accessibleName) + " " + std::to_string(percent) + "%",
          AccessibleControl::Role::Slider,
          rect,
          nullptr,
          [link](int steps) {
            // A tenth of the range a step.
            if (UISlider* s = link.get(); s && s->interactable())
              s->SetNormalizedValue(
                  std::clamp(s->normalizedValue() + 0.1f * static_cast<float>(steps), 0.0f, 1.0f));
          }};
}

AccessibleControl FieldControl(World& world, UIInputField& field, const Rect& rect) {
  Ref<UIInputField> link(&field);
  // Captions under the field are not read here. The name is followed by the field's text: "Name"
  // holding "Ann" is read as "Name Ann".
  std::string label = field.accessibleName.empty() ? field.entity().name() : field.accessibleName;
  if (!field.text().empty()) label += " " + field.text();
  return {field.entity().name(),
          std::move(label),
          AccessibleControl::Role::TextField,
          rect,
          [link, &world] {
            // The check matters: SetFocus with null would take the focus from whichever field has
            // it now.
            if (UIInputField* f = link.get()) world.System<EventSystem>().SetFocus(f);
          },
          nullptr};
}

}  // namespace

bool AccessibleControl::SameAs(const AccessibleControl& other) const {
  // Rounding hides movement below a pixel: 10.2 and 10.4 are equal, 10.4 and 10.6 are not. The
  // callbacks cannot be compared and are left out.
  auto pixels = [](const Rect& r) {
    return std::array<long, 4>{std::lround(r.min.x), std::lround(r.min.y), std::lround(r.size.x),
                               std::lround(r.size.y)};
  };
  return id == other.id && label == other.label && role == other.role && pixels(rect) == pixels(other.rect);
}

void AccessibleControls::AddSource(Component& owner, Source source) {
  // Also clears entries whose owner is gone. A source set again moves to the end, and its controls
  // with it.
  std::erase_if(sources_, [&owner](const Owned& s) { return !s.owner || s.owner.get() == &owner; });
  sources_.push_back({Ref<Component>(&owner), std::move(source)});
  // Forces the next Current() to build the list again, even within the same frame.
  madeAtFrame_ = -2;
}

void AccessibleControls::CollectUi(std::vector<AccessibleControl>& out) {
  for (UIRect* placed : world().System<EventSystem>().ShownRects()) {
    Entity& o = placed->entity();
    const Rect rect = placed->ScreenRect();
    // An object gives at most one entry, tried as button, slider, then field. Interactable is
    // asked here because the hit test does not ask it.
    if (UIButton* button = o.Get<UIButton>(); button && button->enabled() && button->interactable()) {
      if (Reachable(world(), o, rect)) out.push_back(ButtonControl(*button, rect));
    } else if (UISlider* slider = o.Get<UISlider>(); slider && slider->enabled() && slider->interactable()) {
      if (Reachable(world(), o, rect)) out.push_back(SliderControl(*slider, rect));
    } else if (UIInputField* field = o.Get<UIInputField>();
               field && field->enabled() && field->interactable()) {
      if (Reachable(world(), o, rect)) out.push_back(FieldControl(world(), *field, rect));
    }
  }
  ReadingOrder(out);
}

void AccessibleControls::Make(std::vector<AccessibleControl>& out) {
  CollectUi(out);
  // Must come before the loop, which uses each owner without a null check. An owner that is merely
  // not running keeps its source for later.
  std::erase_if(sources_, [](const Owned& s) { return !s.owner; });
  for (const Owned& s : sources_)
    if (s.owner->isRunning()) s.source(out);
}

const std::vector<AccessibleControl>& AccessibleControls::Current() {
  const int64_t frame = world().time().frameCount;
  if (frame == madeAtFrame_) return controls_;
  std::vector<AccessibleControl> made;
  Make(made);
  // The sizes are compared first because std::equal would read past the end of a shorter old list.
  const bool same =
      made.size() == controls_.size() &&
      std::equal(made.begin(), made.end(), controls_.begin(),
                 [](const AccessibleControl& a, const AccessibleControl& b) { return a.SameAs(b); });
  if (!same) ++version_;
  // The new list is stored even when it looks the same, so that its callbacks belong to the
  // present objects. References and pointers into the old list end here.
  controls_ = std::move(made);
  madeAtFrame_ = frame;
  return controls_;
}

const AccessibleControl* AccessibleControls::Find(const std::string& id) {
  // Ids may repeat, as they can be object names; the first in reading order wins.
  for (const AccessibleControl& c : Current())
    if (c.id == id) return &c;
  return nullptr;
}

int64_t AccessibleControls::version() {
  Current();
  return version_;
}

}  // namespace sky
