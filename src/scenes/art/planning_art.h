#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/render/color.h"
#include "platform/render/mesh.h"

namespace sky {

// The planning scene's island: the cell tile every grid cell is a copy of, its highlight frame, the
// beach the grid stands on and the sea around it. Units are grid units: neighbouring cells stand
// kCellSpacing apart, cell (x, y) at (x, 0, y) under the grid parent.
//
// Heights: a tile is a column of earth kTileHeight high whose grassy top is at height 0, so the
// bottom of its box (the ground level the grid reports) lies one unit lower, and a finished
// building, which the grid lifts one unit above that level, stands right on the grass. The beach
// lies a little lower than the tiles and the sea a little lower still, so a ray from the camera
// always meets a tile before the water.
class PlanningArt {
 public:
  static constexpr float kCellSpacing = 1.0f;
  static constexpr float kTileHeight = 1.0f;
  static constexpr float kTileWidth = 0.94f;  // the gap between tiles draws the grid's lines
  static constexpr float kBeachTop = -0.16f;
  static constexpr float kWaterLevel = -0.34f;
  static constexpr float kWaterSize = 260.0f;
  static constexpr float kFrameLift = 0.015f;  // the frame floats a hair above the grass
  static constexpr Color kSea{0.07f, 0.27f, 0.50f, 1.0f};
  static constexpr Color kShallows{0.16f, 0.52f, 0.60f, 1.0f};

  // The box of a tile: kTileWidth x kTileHeight x kTileWidth, top at 0.
  static constexpr glm::vec3 kTileSize{kTileWidth, kTileHeight, kTileWidth};
  static constexpr glm::vec3 kTileCenter{0.0f, -kTileHeight * 0.5f, 0.0f};

  // One cell: earth sides with a grass edge, a grass top with a lighter inner square.
  static std::shared_ptr<const Mesh> CellTile();
  // The highlight frame: a flat white square ring centred on its origin, drawn in the renderer's
  // colour (the building type's frame colour). Small enough that its pulse never reaches the
  // neighbouring frames.
  static std::shared_ptr<const Mesh> CellFrame();
  // The lit cell's mark at the frame's centre: a white dot in a dark ring, drawn in its own colours.
  // Seen without colour, it tells a lit cell from an unlit one whatever the type's frame colour.
  static std::shared_ptr<const Mesh> CellMark();
  // The sea: a flat square of kWaterSize centred on its origin, meant to stand at kWaterLevel.
  static std::shared_ptr<const Mesh> Water();
  // The beach around a grid of `gridSize` cells per side whose first cell stands at the origin,
  // with the bed under the tiles and a few palms on the shore; made once per size.
  static std::shared_ptr<const Mesh> Island(int32_t gridSize);
  // The shallows around that beach: a flat ring, turquoise at the waterline and sea blue at its
  // outer edge, meant to lie a hair above kWaterLevel and to be shaded as water.
  static std::shared_ptr<const Mesh> Shallows(int32_t gridSize);
};

}  // namespace sky
