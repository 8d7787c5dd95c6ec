#pragma once

namespace sky {

class World;

// "PlanningScene" until the city planner is built: the persistent objects, a camera and a notice,
// and one button, "NextConstructionButton", that builds the pending construction again on the next
// cell, so a construction can be followed by another while the grid is still missing.
class PlanningScene {
 public:
  static constexpr const char* kName = "PlanningScene";

  static void Build(World& world);

 private:
  static void StartNextConstruction(World& world);
};

}  // namespace sky
