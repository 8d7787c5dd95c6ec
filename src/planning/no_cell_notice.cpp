/*
 * Each frame this decides whether the chosen building type has nowhere to go on the grid, and
 * shows or hides a panel that gives the reason. OnFrame asks AnyLitCell first, and only when
 * nothing is lit does it ask AnyFreeCell, whose answer selects the wording in Reason. Nothing is
 * cached between frames, so the panel follows the grid, the records and the selection as they
 * stand.
 */
#include "planning/no_cell_notice.h"

#include "city_data/building_data.h"
#include "planning/cell_controller.h"
#include "planning/grid_cell_selector.h"
#include "platform/render/mesh_drawer.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/ui_text.h"

namespace sky {

std::string NoCellNotice::Reason(int32_t typeIndex, bool anyFreeCell) {
  if (!anyFreeCell) return std::string(Words::Text(WordId::kNoFreeCellLeft));
  const std::string type = Words::Format(WordId::kTypeNumber, static_cast<int64_t>(typeIndex) + 1);
  if (typeIndex <= 0) return Words::Format(WordId::kTypeHasNoFreeCell, type);
  if (typeIndex == 1) return Words::Format(WordId::kNoCellTypeOne, type);
  if (typeIndex == 2) return Words::Format(WordId::kNoCellTypesOneTwo, type);
  // The index doubles as the highest lower type number: index 3 is shown as type 4, which needs
  // types 1 to 3.
  return Words::Format(WordId::kNoCellTypes, type, typeIndex);
}

bool NoCellNotice::AnyLitCell(const GridCellSelector& grid) {
  for (const auto& column : grid.cells)
    for (const auto& cell : column)
      if (const CellController* c = cell.get())
        if (const MeshDrawer* frame = c->frameMesh.get(); frame && frame->entity().active()) return true;
  return false;
}

bool NoCellNotice::AnyFreeCell(const GridCellSelector& grid) {
  const BuildingData* data = BuildingData::Instance();
  const int64_t cells = int64_t{grid.gridSize} * grid.gridSize;
  if (!data) return cells > 0;
  // Records stand one a cell: the grid has a free cell while fewer records stand on it than it has cells.
  int64_t taken = 0;
  for (int32_t x = 0; x < grid.gridSize; ++x)
    for (int32_t y = 0; y < grid.gridSize; ++y)
      for (const auto& record : data->placedBuildings)
        if (record && record->gridX == x && record->gridZ == y) {
          ++taken;
          // Stopping at the first match counts a cell once even if two records name it; records
          // outside the grid match no cell.
          break;
        }
  return taken < cells;
}

bool NoCellNotice::shown() const {
  const Entity* p = panel.get();
  return p && p->active();
}

void NoCellNotice::OnFrame() {
  const GridCellSelector* g = grid.get();
  const BuildingData* data = BuildingData::Instance();
  // Without city data the type is -1, which hides the panel like an absent choice.
  const int32_t type = data ? data->selectedBuildingTypeIndex : -1;
  const bool show = g && type >= 0 && g->selectionActive && !AnyLitCell(*g);
  if (show) {
    std::string reason = Reason(type, AnyFreeCell(*g));
    if (UIText* t = text.get(); t && t->text() != reason) t->SetText(std::move(reason));
  }
  if (Entity* p = panel.get(); p && p->active() != show) p->SetActive(show);
}

}  // namespace sky
