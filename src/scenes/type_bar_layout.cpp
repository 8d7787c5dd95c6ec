#include "scenes/type_bar_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace sky {

void TypeBarLayout::Place() {
  UIRect* bar = entity().Get<UIRect>();
  const Canvas* canvas = bar ? bar->canvas() : nullptr;
  if (!canvas || slots.empty()) return;
  const float width = canvas->size().x;
  if (width == placedWidth_) return;
  placedWidth_ = width;

  const int count = static_cast<int>(slots.size());
  const float step = slotSize + gap;
  const int fit = std::max(1, static_cast<int>(std::floor((width - 2.0f * margin + gap) / step)));
  rows_ = (count + fit - 1) / fit;
  // As even as the rows can be: five and four rather than six and three.
  columns_ = (count + rows_ - 1) / rows_;
  for (int i = 0; i < count; ++i) {
    UIRect* slot = slots[static_cast<size_t>(i)].get();
    if (!slot) continue;
    const int row = i / columns_;
    const int column = i % columns_;
    const int inRow = std::min(columns_, count - row * columns_);
    slot->offsetFromAnchors = {(static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * step,
                               (static_cast<float>(rows_ - 1) * 0.5f - static_cast<float>(row)) * step};
    slot->sizeBeyondAnchors = {slotSize, slotSize};
  }
  bar->sizeBeyondAnchors.y =
      static_cast<float>(rows_) * slotSize + static_cast<float>(rows_ - 1) * gap + 2.0f * padding;
}

}  // namespace sky
