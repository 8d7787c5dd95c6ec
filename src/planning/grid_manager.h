#pragma once

#include <cstdint>

#include "city_data/placed_building_record.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/single_instance.h"

namespace sky {

class GridCellSelector;
class Transform;

// Puts a finished model of every building of the city onto its cell when the planning scene starts,
// scaled to fit the cell and marked with the cell it stands on, and removes a cell's model on request.
// Models are rebuilt from the records each time; they are never saved. One instance, not persistent.
class GridManager : public ComponentOf<GridManager>, public SingleInstance<GridManager> {
 public:
  // The footprint of a model fills this share of the cell along its longer side.
  static constexpr float kFootprintShare = 0.6f;
  // The bottom of a model stands this far above the cell's ground level.
  static constexpr float kLiftAboveGround = 1.0f;

  Ref<Transform> gridParent;
  Ref<GridCellSelector> gridSelector;

  void OnCreate() override;
  // Reloads the records from the save file and builds every model.
  void OnSetUp() override;

  // Destroys (at the end of the frame) the first direct child of gridParent marked with that cell.
  void DestroyBuilding(int32_t gridX, int32_t gridZ);

 private:
  void InstantiateBuilding(const PlacedBuildingRecord& r);
};

}  // namespace sky
