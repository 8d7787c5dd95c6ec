#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/bounds.h"

namespace sky {

class BuildingParametersUI;
class Camera;
class CameraDragController;
class CellController;
class ProgressionManager;
class Transform;

// The planning grid: builds gridSize × gridSize cells for the city's stage, rebuilds them when the
// stage grows, lights the cells a chosen building type may stand on (free, and beside at least one
// building of every lower type), and turns a tap on a lit cell into the site of the pending
// construction. Cell (x, y) stands at (cellSpacing × x, 0, cellSpacing × y) under gridParent.
class GridCellSelector : public ComponentOf<GridCellSelector> {
 public:
  static constexpr float kCameraAngle = 55.0f;
  static constexpr float kCameraYaw = 15.0f;

  Ref<CellController> cellTemplate;
  float cellSpacing = 1.0f;
  Ref<Transform> gridParent;
  Ref<BuildingParametersUI> paramsUI;
  Ref<CameraDragController> _camercont;
  Ref<ProgressionManager> progressionManager;

  // Run-time state.
  int32_t gridSize = 0;
  std::vector<std::vector<Ref<CellController>>> cells;  // [x][y]
  bool selectionActive = false;
  Ref<Camera> mainCamera;

  // Measures the cell template, takes the stage's grid size, builds the cells and frames them.
  void OnStartRunning() override;
  // Tap handling: a press on a lit cell picks it.
  void OnFrame() override;

  // Replaces every cell by a new grid of newSize × newSize and frames it again. The selection state
  // is kept; the new cells start unlit.
  void UpdateGridSize(int32_t newSize);
  // Local to gridParent.
  glm::vec3 GetCellPosition(int32_t x, int32_t z) const;
  float GetCellGroundY() const;
  float GetCellSizeXZ() const;
  // World box of the cell template's first mesh drawer, measured in the enable step.
  const Bounds& CellBounds() const { return cellBounds_; }

  void EnableSelection(bool on);
  // Lights every cell a building of this type may stand on, in the type's frame colour, and unlights
  // every other. Does not change selectionActive.
  void HighlightAvailableCells(int32_t buildingTypeIndex);
  void ClearHighlights();

  // The cell at (x, y) of the current grid, or null outside it.
  CellController* CellAt(int32_t x, int32_t y) const;
  // What a tap on that cell does (the keyboard and a screen reader pick a cell this way): a lit one
  // becomes the site, and the parameters window opens.
  void PickCell(int32_t x, int32_t y) { OnCellClicked(x, y); }

 private:
  bool HasRequiredNeighbors(int32_t x, int32_t y, int32_t buildingTypeIndex) const;
  void OnCellClicked(int32_t x, int32_t y);

  void MeasureCellTemplate();
  void DestroyCells();
  void BuildCells();
  void FrameGrid();
  // Rebuilds the grid at every advance of this stage manager (once per manager).
  void FollowStage(ProgressionManager& stage);

  Bounds cellBounds_;
  Ref<ProgressionManager> followedStage_;
};

}  // namespace sky
