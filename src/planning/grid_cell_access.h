#pragma once

#include "platform/core/component.h"

namespace sky {

// The planning grid's lit cells as controls a screen reader and the keyboard reach
// (AccessibleControls), while a building type waits for its site: each one on the screen and not
// under a window, "Cell X, Y", its rectangle the cell's outline on the screen, and acting on it picks
// it as a tap would. Sits on the GridCellSelector's object.
class GridCellAccess : public ComponentOf<GridCellAccess> {
 public:
  void OnSetUp() override;
};

}  // namespace sky
