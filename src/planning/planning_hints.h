#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "guidance/first_run_hints.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/text/word.h"

namespace sky {

class BuildingParametersUI;
class BuildingSelectionUI;
class GridCellSelector;
class HintBubble;

// The island's first-run hints, each shown until the player has seen it once: while the city has
// no building, the first type button, then a lit cell, then the parameters window's build button;
// and, the first time a type
// above 1 is chosen (with cells to show for it), the neighbour rule. A hint shows only while what it
// points at can be reached (no window over it), and goes with the player's next tap: the one it asks
// for, or any other.
class PlanningHints : public ComponentOf<PlanningHints> {
 public:
  static constexpr Word kChooseTypeText{WordId::kChooseTypeHint};
  static constexpr Word kPickCellText{WordId::kPickCellHint};
  static constexpr Word kBuildText{WordId::kBuildHint};

  Ref<HintBubble> bubble;
  Ref<BuildingSelectionUI> selection;
  Ref<GridCellSelector> grid;
  Ref<BuildingParametersUI> params;

  void OnFrame() override;

  // "Type 3 needs types 1 and 2 beside it", for a type index from 1.
  static std::string NeighbourRuleText(int32_t typeIndex);

 private:
  struct Wanted {
    Hint hint;
    glm::vec2 point;
    bool above;
    std::string text;
  };
  std::optional<Wanted> Choose();
  // A point just inside the top (or bottom) edge of the named button, while a press there reaches it.
  std::optional<glm::vec2> ReachableEdge(std::string_view name, bool top) const;
  std::optional<glm::vec2> LitCellPoint() const;

  std::optional<Hint> shown_;
};

}  // namespace sky
