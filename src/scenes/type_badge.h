#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class BuildingInfoUI;
class UIImage;
class UIText;

// A square in a building type's colour with its number (counted from 1), on a window's card: which
// type the parameters window plans (the chosen type), or which one the info window shows (the
// type of its building). The player sees what is meant without reading a word.
class TypeBadge : public ComponentOf<TypeBadge> {
 public:
  Ref<UIImage> swatch;
  Ref<UIText> number;
  // Set: the type of the building this info window shows; unset: the chosen type of the city data.
  Ref<BuildingInfoUI> info;

  void OnFrame() override { Refresh(); }
  void OnStartRunning() override { Refresh(); }

  // The type shown, or -1 when there is none.
  int32_t shownType() const { return shown_; }

 private:
  void Refresh();
  int32_t shown_ = -1;
};

}  // namespace sky
