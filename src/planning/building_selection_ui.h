#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/render/color.h"

namespace sky {

class GridCellSelector;
class ProgressionManager;
class Entity;
class UIButton;

// The row of building type buttons of the planning scene. A click chooses a type and lights the cells
// it may stand on; a second click on the chosen type drops the choice. Each button carries its type's
// number (counted from 1), so a player who cannot tell the colours apart still knows the buttons.
// The chosen type is marked by a ring around its button where the scene gives marks, else by a colour.
class BuildingSelectionUI : public ComponentOf<BuildingSelectionUI> {
 public:
  // One button per building type, in type order: button i chooses type index i.
  std::vector<Ref<UIButton>> buildingButtons;
  Ref<GridCellSelector> gridSelector;
  // The colour of each button's image as it was at set-up, in button order.
  std::vector<Color> originalButtonColors;
  Color selectedColor{0.0f, 1.0f, 0.0f, 1.0f};
  // One mark per button (a ring around it), shown around the chosen type's button only. With marks
  // the buttons keep their own colours: the choice shows by shape, whatever a type's colour.
  std::vector<Ref<Entity>> selectionMarks;

  void OnSetUp() override;

  // Shows the buttons of the types the city's stage allows and hides the others.
  void UpdateButtonAvailability();
  // Drops the chosen type: no type, grid selection off, every button back to its own colour.
  void CancelSelection();

 private:
  void UpdateButtonHighlights(int32_t selectedIdx);
  void OnBuildingButtonClicked(int32_t index);
  void ShowTypeNumbers();
  // Shows the unlocked types at every advance of the scene's stage manager (once per manager).
  void FollowStage();

  NotCopied<bool> bound_;
  Ref<ProgressionManager> followedStage_;
};

}  // namespace sky
