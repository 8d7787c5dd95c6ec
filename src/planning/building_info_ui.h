#pragma once

#include <cstdint>

#include "city_data/placed_building_record.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"

namespace sky {

class UIButton;
class UIText;

// The info window of a placed building: type, quality, population and income per minute, and its
// demolition for a fee of two coins per citizen (paid, or on credit when the coins are short).
// Put this component on an object that stays active (the building taps look it up at their set-up);
// `panel` is the window that opens and closes.
class BuildingInfoUI : public ComponentOf<BuildingInfoUI> {
 public:
  static constexpr float CostPerPopulation = 2.0f;

  Ref<Entity> panel;
  Ref<UIText> typeText;
  Ref<UIText> qualityText;
  Ref<UIText> populationText;
  Ref<UIText> profitText;
  Ref<UIButton> deleteButton;
  Ref<Entity> confirmationPanel;
  Ref<UIText> confirmationText;
  Ref<UIButton> confirmDeleteButton;
  Ref<UIButton> cancelDeleteButton;

  void OnSetUp() override;

  // Opens the window for a building (a tap on its model).
  void ShowInfo(PlacedBuildingRecordPtr record);
  // Closes the window and its confirmation (the close button; after a demolition).
  void CloseInfo();

  bool isOpen() const;
  // The record shown: the very object in the city's list, not a copy. Null while closed.
  const PlacedBuildingRecordPtr& currentRecord() const { return *currentRecord_; }
  // The fee of the demolition last asked about.
  int32_t deletionCost() const { return deletionCost_; }

 private:
  void OnDeleteButtonClicked();
  void OnConfirmDeleteClicked();
  void OnCancelDeleteClicked();
  // Demolishes this record: out of the city (and its file), its model off the grid, income recomputed.
  void DeleteBuilding(const PlacedBuildingRecordPtr& record);

  NotCopied<PlacedBuildingRecordPtr> currentRecord_;
  NotCopied<int32_t> deletionCost_;
  NotCopied<bool> bound_;
};

}  // namespace sky
