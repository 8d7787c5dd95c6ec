#pragma once

namespace sky {

class StateDump;

// The dump members of the planning scene: "coins" (the live balance of the coin manager), "stage",
// "gridSize" and "availableBuildings" (the stage manager's), "planning" (selectionActive, litCells,
// models, cameraPosition, orthographicSize), and "prefs" narrowed to the game's own keys that exist.
// Each reads null in a scene without its component (the construction scene has no coin manager).
class PlanningDumpMembers {
 public:
  static void Add(StateDump& dump);
};

}  // namespace sky
