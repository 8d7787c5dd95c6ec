#pragma once

#include <glm/vec2.hpp>
#include <string_view>

#include "platform/render/color.h"

namespace sky {

// The silhouette on top of a building's last storey.
enum class RoofShape {
  Gable,           // two slopes and a chimney
  FlatSign,        // a flat roof with a shop sign
  Hip,             // four slopes
  Stepped,         // set-back boxes, an office block
  GableBellTower,  // two slopes and a little bell tower
  FlatHelipad,     // a flat roof with a landing pad
  Dome,            // a dome on a drum
  Spire,           // a tall cone on a drum
  Crown,           // a tapered crown with a mast
};

// How one building type looks: its footprint, its palette and its roof. Every storey is one unit high.
struct BuildingStyle {
  std::string_view name;
  glm::vec2 footprint{2.0f, 2.0f};  // width along X, depth along Z
  Color wall{1.0f};
  Color trim{1.0f};  // bands along the floors
  Color window{1.0f};
  Color door{1.0f};
  Color roof{1.0f};
  RoofShape roofShape = RoofShape::Gable;
  int windowColumns = 2;   // windows across the front and back of a storey
  Color frameColor{1.0f};  // the planning grid marks the cells open to this type in this colour
};

}  // namespace sky
