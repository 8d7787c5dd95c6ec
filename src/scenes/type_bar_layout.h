#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class UIRect;

// Lays out the planning scene's building type slots in as few rows as the canvas's width allows,
// every slot a full touch target, the rows centred and the last one holding what is left; the bar
// (this object's UIRect, pinned at its bottom) grows to hold the rows. A phone held upright gets two
// rows of the nine types, a tablet or a landscape screen one. Larger text (TextSize) makes the slots
// and their buttons wider by as much. Laid out again whenever the canvas changes its width or the
// text its size.
class TypeBarLayout : public ComponentOf<TypeBarLayout> {
 public:
  // The slots, in type order; each is pinned at the centre of the bar.
  std::vector<Ref<UIRect>> slots;
  float slotSize = 150.0f;
  float gap = 12.0f;
  float padding = 18.0f;
  // Kept free at each side of the canvas.
  float margin = 24.0f;

  void OnSetUp() override { Place(); }
  void OnFrame() override { Place(); }

  int rows() const { return rows_; }
  int columns() const { return columns_; }

 private:
  void Place();

  int rows_ = 0;
  int columns_ = 0;
  float placedWidth_ = -1.0f;
  float placedWide_ = -1.0f;
};

}  // namespace sky
