#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class GridCellSelector;
class MeshHolder;

// Keeps the planning scene's beach and shallows the size of the grid: when the city reaches a stage
// with a larger grid, the island grows with it in the same frame the new cells appear.
class IslandShore : public ComponentOf<IslandShore> {
 public:
  Ref<GridCellSelector> grid;
  Ref<MeshHolder> beach;
  Ref<MeshHolder> shallows;

  void OnSetUp() override { Fit(); }
  void OnFrame() override { Fit(); }

  // The grid size the island was last made for (0 before the first fit).
  int32_t fittedSize() const { return fitted_; }

 private:
  void Fit();

  int32_t fitted_ = 0;
};

}  // namespace sky
