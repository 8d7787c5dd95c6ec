#include "planning/building_selection_ui.h"

#include <cstddef>

#include "city_data/building_data.h"
#include "economy/progression_manager.h"
#include "planning/grid_cell_selector.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/text/culture.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace sky {

void BuildingSelectionUI::OnSetUp() {
  // Every visit of the planning scene begins with nothing chosen.
  if (BuildingData* data = BuildingData::Instance()) data->selectedBuildingTypeIndex = -1;

  originalButtonColors.clear();
  originalButtonColors.reserve(buildingButtons.size());
  for (const Ref<UIButton>& button : buildingButtons) {
    const UIButton* b = button.get();
    originalButtonColors.push_back(b ? b->color() : Color{1.0f, 1.0f, 1.0f, 1.0f});
  }

  ShowTypeNumbers();
  UpdateButtonAvailability();
  FollowStage();

  if (bound_) return;
  bound_ = true;
  // The handlers check that the row is still there: a button may outlive it within a frame.
  Ref<BuildingSelectionUI> self(this);
  for (size_t i = 0; i < buildingButtons.size(); ++i) {
    UIButton* b = buildingButtons[i].get();
    if (!b) continue;
    const auto index = static_cast<int32_t>(i);
    b->clicked.Connect([self, index] {
      if (BuildingSelectionUI* row = self.get()) row->OnBuildingButtonClicked(index);
    });
  }
}

void BuildingSelectionUI::FollowStage() {
  ProgressionManager* stage = ProgressionManager::Instance();
  if (!stage || followedStage_ == stage) return;
  followedStage_ = Ref<ProgressionManager>(stage);
  Ref<BuildingSelectionUI> self(this);
  stage->onStageChanged->Connect([self](const ProgressionManager&) {
    if (BuildingSelectionUI* row = self.get(); row && row->entity().activeInTree())
      row->UpdateButtonAvailability();
  });
}

void BuildingSelectionUI::ShowTypeNumbers() {
  // The colours alone do not tell the types apart for every player: each caption carries the type's
  // number as the player counts it, from 1.
  for (size_t i = 0; i < buildingButtons.size(); ++i) {
    const UIButton* b = buildingButtons[i].get();
    if (!b) continue;
    if (UIText* caption = b->entity().GetInChildren<UIText>(/*includeInactive=*/true))
      caption->SetText(Culture::FormatInt(static_cast<int64_t>(i) + 1));
  }
}

void BuildingSelectionUI::UpdateButtonAvailability() {
  const ProgressionManager* progression = ProgressionManager::Instance();
  if (!progression) {
    // Without a stage there is no number of types to show; the buttons stay as they are.
    Log::Error("BuildingSelectionUI.UpdateButtonAvailability: no ProgressionManager in the scene");
    return;
  }
  const int32_t available = progression->GetAvailableBuildings();
  for (size_t i = 0; i < buildingButtons.size(); ++i) {
    // Hidden buttons keep their handlers: a later stage shows them again.
    if (UIButton* b = buildingButtons[i].get())
      b->entity().SetActive(static_cast<int64_t>(i) < static_cast<int64_t>(available));
  }
}

void BuildingSelectionUI::OnBuildingButtonClicked(int32_t index) {
  BuildingData* data = BuildingData::Instance();
  if (!data) {
    Log::Error("BuildingSelectionUI: no BuildingData to hold the chosen type");
    return;
  }
  if (data->selectedBuildingTypeIndex == index) {
    CancelSelection();  // a second click on the chosen type drops it
    return;
  }
  data->selectedBuildingTypeIndex = index;
  // Choosing another type while one is chosen simply relights the grid for the new one.
  if (GridCellSelector* grid = gridSelector.get()) {
    grid->HighlightAvailableCells(index);
    grid->EnableSelection(true);
  }
  UpdateButtonHighlights(index);
}

void BuildingSelectionUI::UpdateButtonHighlights(int32_t selectedIdx) {
  for (size_t i = 0; i < selectionMarks.size(); ++i)
    if (Entity* mark = selectionMarks[i].get()) mark->SetActive(static_cast<int64_t>(i) == selectedIdx);
  for (size_t i = 0; i < buildingButtons.size(); ++i) {
    UIButton* b = buildingButtons[i].get();
    UIImage* image = b ? b->targetImage() : nullptr;
    if (!image) continue;
    const bool selected = static_cast<int64_t>(i) == selectedIdx;
    if (selected && selectionMarks.empty()) {
      image->SetColor(selectedColor);
    } else if (i < originalButtonColors.size()) {
      image->SetColor(originalButtonColors[i]);
    }
  }
}

void BuildingSelectionUI::CancelSelection() {
  if (BuildingData* data = BuildingData::Instance()) data->selectedBuildingTypeIndex = -1;
  // Switching the selection off also unlights every cell.
  if (GridCellSelector* grid = gridSelector.get()) grid->EnableSelection(false);
  UpdateButtonHighlights(-1);
}

}  // namespace sky
