/*
 * Swaps the elements of a canvas between two stored placements as its orientation changes. Add
 * records both, and Apply, run at set-up and each frame, writes them only when the orientation
 * differs from the one last applied.
 */
#include "platform/ui/landscape_placements.h"

#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace sky {

// Climbs to the nearest canvas, or to the root if there is none, so an element must be in its tree
// before it is added.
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

// Keeps one anchor only, so it suits elements pinned at a point, not stretched ones.
UiPlacement LandscapePlacements::PlacementOf(const UIRect& rect) {
  return UiPlacement{rect.anchorMin, rect.pivot, rect.offsetFromAnchors, rect.sizeBeyondAnchors};
}

void LandscapePlacements::Place(UIRect& rect, const UiPlacement& at) {
  rect.anchorMin = rect.anchorMax = at.anchor;
  rect.pivot = at.pivot;
  rect.offsetFromAnchors = at.position;
  rect.sizeBeyondAnchors = at.size;
}

void LandscapePlacements::Add(UIRect& rect, const UiPlacement& landscape) {
  entries_->push_back(Entry{Ref<UIRect>(&rect), PlacementOf(rect), landscape});
  // Laid out at once when the screen is already landscape, so that nothing waits for a frame.
  if (*applied_ && **applied_) Place(rect, landscape);
}

void LandscapePlacements::Apply() {
  const Canvas* canvas = entity().Get<Canvas>();
  const bool landscape = canvas && canvas->landscape();
  // Nothing is applied at first, so the first call goes through.
  if (*applied_ && **applied_ == landscape) return;
  applied_ = std::optional<bool>(landscape);
  for (const Entry& e : *entries_)
    if (UIRect* rect = e.rect.get()) Place(*rect, landscape ? e.landscape : e.portrait);
}

}  // namespace sky
