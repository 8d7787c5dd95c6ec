#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace sky {

class GridCellSelector;
class UIText;

// Says why a chosen building type lights no cell: every cell is taken, or the type's neighbour rule
// is met nowhere ("Type 3 needs a type 1 building and a type 2 building side by side"). Shown while
// the type is chosen and no cell is lit; gone with the choice or as soon as a cell lights up.
class NoCellNotice : public ComponentOf<NoCellNotice> {
 public:
  Ref<GridCellSelector> grid;
  Ref<Entity> panel;  // shown exactly while there is a reason to give
  Ref<UIText> text;

  void OnFrame() override;

  // The reason for type index `typeIndex` (counted from 0), given whether any cell is free.
  static std::string Reason(int32_t typeIndex, bool anyFreeCell);
  // Whether the grid has a lit cell, and a free one.
  static bool AnyLitCell(const GridCellSelector& grid);
  static bool AnyFreeCell(const GridCellSelector& grid);

  bool shown() const;
};

}  // namespace sky
