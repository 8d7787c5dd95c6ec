#include "platform/ui/landscape_placements.h"

#include "platform/access/text_size.h"
#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace sky {

LandscapePlacements& LandscapePlacements::For(Transform& element) {
  Transform* top = &element;
  for (Transform* t = &element; t; t = t->parent()) {
    top = t;
    if (t->entity().Get<Canvas>()) break;
  }
  Entity& holder = top->entity();
  if (LandscapePlacements* own = holder.Get<LandscapePlacements>()) return *own;
  return holder.Add<LandscapePlacements>();
}

UiPlacement LandscapePlacements::PlacementOf(const UIRect& rect) {
  return UiPlacement{rect.anchorMin, rect.pivot, rect.offsetFromAnchors, rect.sizeBeyondAnchors};
}

void LandscapePlacements::Place(UIRect& rect, const UiPlacement& at) {
  rect.anchorMin = rect.anchorMax = at.anchor;
  rect.pivot = at.pivot;
  rect.offsetFromAnchors = at.position;
  rect.sizeBeyondAnchors = at.size;
}

const UiPlacement& LandscapePlacements::PlacementFor(const Entry& e, Shape shape) {
  if (shape.large && shape.landscape && e.largeLandscape) return *e.largeLandscape;
  if (shape.large && !shape.landscape && e.largePortrait) return *e.largePortrait;
  return shape.landscape ? e.landscape : e.portrait;
}

LandscapePlacements::Entry& LandscapePlacements::EntryOf(UIRect& rect) {
  for (Entry& e : *entries_)
    if (e.rect.get() == &rect) return e;
  const UiPlacement now = PlacementOf(rect);
  entries_->push_back(Entry{Ref<UIRect>(&rect), now, now, std::nullopt, std::nullopt});
  return entries_->back();
}

void LandscapePlacements::Add(UIRect& rect, const UiPlacement& landscape) {
  EntryOf(rect).landscape = landscape;
  // Laid out at once when the screen is already so, so that nothing waits for a frame.
  if (*applied_) Place(rect, PlacementFor(EntryOf(rect), **applied_));
}

void LandscapePlacements::AddLargeText(UIRect& rect, const std::optional<UiPlacement>& portrait,
                                       const std::optional<UiPlacement>& landscape) {
  Entry& e = EntryOf(rect);
  e.largePortrait = portrait;
  e.largeLandscape = landscape;
  if (*applied_) Place(rect, PlacementFor(e, **applied_));
}

void LandscapePlacements::Apply() {
  const Canvas* canvas = entity().Get<Canvas>();
  const Shape shape{canvas && canvas->landscape(), TextSize::ScaleOf(world()) > 1.0f};
  if (*applied_ && **applied_ == shape) return;
  applied_ = std::optional<Shape>(shape);
  for (const Entry& e : *entries_)
    if (UIRect* rect = e.rect.get()) Place(*rect, PlacementFor(e, shape));
}

}  // namespace sky
