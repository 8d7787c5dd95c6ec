/*
 * Swaps the beach and shallows meshes for ones made to the grid's current size.
 */
#include "scenes/island_shore.h"

#include "planning/grid_cell_selector.h"
#include "platform/render/mesh_holder.h"
#include "scenes/art/planning_art.h"

namespace sky {

void IslandShore::Fit() {
  const GridCellSelector* selector = grid.get();
  // Checked on each frame: a grid without a size yet waits, and an unchanged size makes no new
  // mesh.
  if (!selector || selector->gridSize <= 0 || selector->gridSize == fitted_) return;
  fitted_ = selector->gridSize;
  if (MeshHolder* holder = beach.get()) holder->mesh = PlanningArt::Island(fitted_);
  if (MeshHolder* holder = shallows.get()) holder->mesh = PlanningArt::Shallows(fitted_);
}

}  // namespace sky
