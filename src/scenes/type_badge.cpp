/*
 * Keeps a badge's swatch and number in step with a building type by looking the index up every
 * frame and repainting only when it differs from the last one shown. A linked info window decides
 * alone: without a current record it gives -1, not the chosen type.
 */
#include "scenes/type_badge.h"

#include "city_data/building_data.h"
#include "city_data/building_type_library.h"
#include "planning/building_info_ui.h"
#include "platform/text/culture.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace sky {

void TypeBadge::Refresh() {
  int32_t type = -1;
  if (info) {
    if (const BuildingInfoUI* window = info.get(); window && window->currentRecord())
      type = window->currentRecord()->buildingTypeIndex;
  } else if (const BuildingData* data = BuildingData::Instance()) {
    type = data->selectedBuildingTypeIndex;
  }
  if (type == shown_) return;
  shown_ = type;
  const BuildingTypeLibrary* library = BuildingTypeLibrary::Instance();
  const bool known = type >= 0 && library && static_cast<size_t>(type) < library->frameColors.size();
  if (UIImage* image = swatch.get()) {
    Color color =
        known ? Color(library->frameColors[static_cast<size_t>(type)]) : Color(0.6f, 0.6f, 0.6f, 1.0f);
    color.a = 1.0f;
    image->SetColor(color);
  }
  // Index 0 reads "1"; widening to 64 bits before adding keeps the largest index from overflowing.
  if (UIText* text = number.get()) text->SetText(type >= 0 ? Culture::FormatInt(int64_t{type} + 1) : "");
}

}  // namespace sky
