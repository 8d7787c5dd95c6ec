#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sky {

class Entity;
class World;

// The planning scene as a player sees it through its camera: which cells are lit, where a cell or
// the building on it shows on the screen, and whether a press there reaches it. Shared by the dump,
// the script's tap-cell and tap-building, and the built-in player.
class PlanningView {
 public:
  // Lit cells (their highlight frame shown), x outer, y inner; empty without a grid.
  static std::vector<glm::ivec2> LitCells(const World& world);
  // Cells that carry a building's model, in the grid's child order.
  static std::vector<glm::ivec2> Models(const World& world);

  // A screen point (pixels, origin bottom left) where a press picks the cell: its top is seen there
  // through the main camera, no UI element takes the press, and the ray meets that very cell first.
  // Nothing, with the reason in `why`, when no such point is on the screen.
  static std::optional<glm::vec2> CellPoint(World& world, glm::ivec2 cell, std::string* why);
  // The same for the model standing on the cell: the ray meets the model first.
  static std::optional<glm::vec2> BuildingPoint(World& world, glm::ivec2 cell, std::string* why);

 private:
  static Entity* CellObject(const World& world, glm::ivec2 cell);
  static Entity* ModelObject(const World& world, glm::ivec2 cell);
};

}  // namespace sky
