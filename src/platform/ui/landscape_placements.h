#pragma once

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_builder.h"

namespace sky {

class Transform;
class UIRect;

// The second layout of a canvas: where its elements go while the screen is wider than tall. A phone
// on its side is short and wide, so a window laid out as a tall card becomes a wide one with two
// columns, and the HUD's rows become one. Each element added takes its landscape placement while
// the canvas is landscape and the placement it had when it was added otherwise; elements of closed
// windows follow as well, so a window opens already in the screen's layout. Sits on the canvas's
// object (For finds or makes it). Elements that another component places (a bar kept above the
// banner, the slots of a row that lays itself out) are left to it.
class LandscapePlacements : public ComponentOf<LandscapePlacements> {
 public:
  // The placements of the canvas above `element`, made on first use.
  static LandscapePlacements& For(Transform& element);

  // `rect` takes `landscape` on a landscape screen, its present placement on a portrait one.
  void Add(UIRect& rect, const UiPlacement& landscape);

  void OnSetUp() override { Apply(); }
  void OnFrame() override { Apply(); }
  // Lays every element out for the screen as it is now, when the orientation changed.
  void Apply();

 private:
  struct Entry {
    Ref<UIRect> rect;
    UiPlacement portrait;
    UiPlacement landscape;
  };
  static UiPlacement PlacementOf(const UIRect& rect);
  static void Place(UIRect& rect, const UiPlacement& at);

  // What a copy of the canvas would hold are links into the original's tree: it starts without.
  NotCopied<std::vector<Entry>> entries_;
  NotCopied<std::optional<bool>> applied_;
};

}  // namespace sky
