#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace sky {

// Marks the root of a placed building's model with the cell it stands on. A model and its record are
// tied only through these coordinates.
class BuildingClickable : public ComponentOf<BuildingClickable> {
 public:
  int32_t gridX = 0;
  int32_t gridZ = 0;
};

}  // namespace sky
