#include "planning/grid_cell_selector.h"

#include <algorithm>
#include <array>
#include <string>

#include "city_data/building_data.h"
#include "city_data/building_type_library.h"
#include "economy/progression_manager.h"
#include "planning/building_parameters_ui.h"
#include "planning/camera_drag_controller.h"
#include "planning/cell_controller.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/scene_tap.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_drawer.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

// With eight neighbours at most, no type above this can ever meet the rule.
constexpr int32_t kMaxSatisfiableType = 8;

// The first record (list order) that stands on the cell, or null. The list is searched, not indexed:
// it holds one record per building and is small.
const PlacedBuildingRecord* RecordOn(int32_t x, int32_t y) {
  const BuildingData* data = BuildingData::Instance();
  if (!data) return nullptr;
  for (const auto& record : data->placedBuildings)
    if (record && record->gridX == x && record->gridZ == y) return record.get();
  return nullptr;
}

// The scene's main camera. As the scene loads, this step may run before the camera component has
// woken; a camera that is switched on and tagged as the main one is the main camera all the same.
Camera* SceneMainCamera(const World& world) {
  if (Camera* camera = Camera::Main(world)) return camera;
  if (Camera* tagged = world.FindFirstWhere<Camera>(
          [](const Camera& c) { return c.enabled() && c.entity().HasTag("SceneCamera"); }))
    return tagged;
  return world.FindFirstWhere<Camera>([](const Camera& c) { return c.enabled(); });
}

}  // namespace

void GridCellSelector::OnStartRunning() {
  mainCamera = Ref<Camera>(SceneMainCamera(world()));
  MeasureCellTemplate();
  if (ProgressionManager* linked = progressionManager.get()) linked->Init();
  if (ProgressionManager* stage = ProgressionManager::Instance()) {
    gridSize = stage->GetCurrentGridSize();
    FollowStage(*stage);
  }
  // Enabling again must not leave the previous cells standing beside the new ones.
  DestroyCells();
  BuildCells();
  selectionActive = false;
  ClearHighlights();
  FrameGrid();
}

void GridCellSelector::MeasureCellTemplate() {
  const CellController* cell = cellTemplate.get();
  if (!cell) return;
  if (const MeshDrawer* drawer = cell->entity().GetInChildren<MeshDrawer>())
    cellBounds_ = drawer->worldBounds();
}

void GridCellSelector::FollowStage(ProgressionManager& stage) {
  if (followedStage_ == &stage) return;
  followedStage_ = Ref<ProgressionManager>(&stage);
  Ref<GridCellSelector> self(this);
  stage.onStageChanged->Connect([self](const ProgressionManager& advanced) {
    if (GridCellSelector* grid = self.get(); grid && grid->entity().activeInTree())
      grid->UpdateGridSize(advanced.GetCurrentGridSize());
  });
}

void GridCellSelector::UpdateGridSize(int32_t newSize) {
  DestroyCells();
  gridSize = newSize;
  BuildCells();
  FrameGrid();
}

void GridCellSelector::DestroyCells() {
  for (const auto& column : cells)
    for (const auto& cell : column)
      if (CellController* c = cell.get()) world().Destroy(c->entity());
  cells.clear();
}

void GridCellSelector::BuildCells() {
  const auto n = static_cast<size_t>(std::max(gridSize, 0));
  cells.assign(n, std::vector<Ref<CellController>>(n));
  const CellController* original = cellTemplate.get();
  if (!original) return;
  for (int32_t x = 0; x < gridSize; ++x) {
    for (int32_t y = 0; y < gridSize; ++y) {
      Entity& copy = world().Copy(original->entity(), gridParent.get());
      CellController* cell = copy.Get<CellController>();
      if (cell) cell->Init(x, y);
      copy.transform().SetLocalPosition(GetCellPosition(x, y));
      copy.SetName(SceneNames::Cell(x, y));
      cells[static_cast<size_t>(x)][static_cast<size_t>(y)] = Ref<CellController>(cell);
    }
  }
}

void GridCellSelector::FrameGrid() {
  if (CameraDragController* controller = _camercont.get())
    controller->PositionCamera(mainCamera.get(), gridSize, cellSpacing, kCameraAngle, kCameraYaw);
}

glm::vec3 GridCellSelector::GetCellPosition(int32_t x, int32_t z) const {
  return {cellSpacing * static_cast<float>(x), 0.0f, cellSpacing * static_cast<float>(z)};
}

float GridCellSelector::GetCellGroundY() const {
  return cellBounds_.center.y - cellBounds_.extents.y;
}

float GridCellSelector::GetCellSizeXZ() const {
  return std::min(2.0f * cellBounds_.extents.x, 2.0f * cellBounds_.extents.z);
}

CellController* GridCellSelector::CellAt(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || static_cast<size_t>(x) >= cells.size()) return nullptr;
  const auto& column = cells[static_cast<size_t>(x)];
  if (static_cast<size_t>(y) >= column.size()) return nullptr;
  return column[static_cast<size_t>(y)].get();
}

void GridCellSelector::EnableSelection(bool on) {
  selectionActive = on;
  if (!on) ClearHighlights();
}

void GridCellSelector::HighlightAvailableCells(int32_t buildingTypeIndex) {
  // The colour first: a type the catalogue has no colour for lights nothing, so it cannot be placed
  // in a colour nobody chose.
  const BuildingTypeLibrary* library = BuildingTypeLibrary::Instance();
  if (!library || buildingTypeIndex < 0 ||
      static_cast<size_t>(buildingTypeIndex) >= library->frameColors.size()) {
    Log::Error("No frame colour for building type " + std::to_string(buildingTypeIndex));
    ClearHighlights();
    return;
  }
  const Color color = library->frameColors[static_cast<size_t>(buildingTypeIndex)];
  for (int32_t x = 0; x < gridSize; ++x) {
    for (int32_t y = 0; y < gridSize; ++y) {
      CellController* cell = CellAt(x, y);
      if (!cell) continue;
      if (RecordOn(x, y) || !HasRequiredNeighbors(x, y, buildingTypeIndex))
        cell->DisableHighlight();
      else
        cell->SetHighlight(color);
    }
  }
}

bool GridCellSelector::HasRequiredNeighbors(int32_t x, int32_t y, int32_t buildingTypeIndex) const {
  if (buildingTypeIndex <= 0) return true;
  if (buildingTypeIndex > kMaxSatisfiableType) return false;
  std::array<bool, kMaxSatisfiableType> present{};
  for (int32_t dx = -1; dx <= 1; ++dx) {
    for (int32_t dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      // Widened so that a cell at the int32 edge cannot overflow into a neighbour.
      const int64_t nx = int64_t{x} + dx;
      const int64_t ny = int64_t{y} + dy;
      if (nx < 0 || ny < 0 || nx >= gridSize || ny >= gridSize) continue;
      const PlacedBuildingRecord* record = RecordOn(static_cast<int32_t>(nx), static_cast<int32_t>(ny));
      if (record && record->buildingTypeIndex >= 0 && record->buildingTypeIndex < buildingTypeIndex)
        present[static_cast<size_t>(record->buildingTypeIndex)] = true;
    }
  }
  return std::all_of(present.begin(), present.begin() + buildingTypeIndex, [](bool p) { return p; });
}

void GridCellSelector::ClearHighlights() {
  for (const auto& column : cells)
    for (const auto& cell : column)
      if (CellController* c = cell.get()) c->DisableHighlight();
}

void GridCellSelector::OnFrame() {
  if (!selectionActive) return;
  const std::optional<RaycastHit> hit = SceneTapHit(world(), mainCamera.get());
  if (!hit) return;
  // Only the cell object itself answers: a building or the water in front of it hides the cell.
  if (const CellController* cell = hit->object->Get<CellController>()) OnCellClicked(cell->x, cell->y);
}

void GridCellSelector::OnCellClicked(int32_t x, int32_t y) {
  if (RecordOn(x, y)) return;
  const CellController* cell = CellAt(x, y);
  const MeshDrawer* frame = cell ? cell->frameMesh.get() : nullptr;
  // Whether a cell is lit is read from its frame, not worked out again.
  if (!frame || !frame->entity().active()) return;
  BuildingData* data = BuildingData::Instance();
  if (!data) return;
  selectionActive = false;
  data->selectedGridX = x;
  data->selectedGridY = y;
  ClearHighlights();
  if (BuildingParametersUI* params = paramsUI.get()) params->Show(data->selectedBuildingTypeIndex);
}

}  // namespace sky
