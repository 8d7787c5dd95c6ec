#include "scenes/type_bar_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/access/text_size.h"
#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"

namespace sky {

void TypeBarLayout::Place() {
  UIRect* bar = entity().Get<UIRect>();
  const Canvas* canvas = bar ? bar->canvas() : nullptr;
  if (!canvas || slots.empty()) return;
  const float width = canvas->size().x;
  // Larger text needs wider slots: a locked slot's stage is written across it. They keep their height,
  // so the bar does not push what stands over it up into the island's view.
  const float wide = slotSize * TextSize::ScaleOf(world());
  if (width == placedWidth_ && wide == placedWide_) return;
  placedWidth_ = width;
  placedWide_ = wide;

  const int count = static_cast<int>(slots.size());
  const float step = wide + gap;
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
    slot->offsetFromAnchors = {
        (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * step,
        (static_cast<float>(rows_ - 1) * 0.5f - static_cast<float>(row)) * (slotSize + gap)};
    slot->sizeBeyondAnchors = {wide, slotSize};
    // The type's button fills its slot.
    for (Transform* child : slot->transform().children())
      if (UIRect* rect = child->entity().Get<UIRect>(); rect && child->entity().Get<UIButton>())
        rect->sizeBeyondAnchors = {wide, slotSize};
  }
  bar->sizeBeyondAnchors.y =
      static_cast<float>(rows_) * slotSize + static_cast<float>(rows_ - 1) * gap + 2.0f * padding;
}

}  // namespace sky
