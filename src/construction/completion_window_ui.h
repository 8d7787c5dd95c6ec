#pragma once

#include <memory>

#include "city_data/placed_building_record.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/core/single_instance.h"

namespace sky {

class BuildingData;
class PreferenceStore;
class UIButton;
class UIText;

// The construction scene's result window: shows a finished (or paused) construction's blocks,
// quality, population and income, and turns it into a building of the city on confirmation. It can
// also be closed to go on playing, or rebuild the tower from nothing after a rewarded advertisement.
class CompletionWindowUI : public ComponentOf<CompletionWindowUI>, public SingleInstance<CompletionWindowUI> {
 public:
  Ref<Entity> panel;  // the window is open exactly while this object is active
  Ref<UIText> blocksText;
  Ref<UIText> qualityText;
  Ref<UIText> populationText;
  Ref<UIText> profitText;
  Ref<UIButton> confirmButton;
  Ref<UIButton> rebuildButton;
  Ref<UIButton> continueButton;
  Ref<UIButton> pauseButton;

  // Opens the window with this record, unless it is already open (then the record is dropped).
  void Show(PlacedBuildingRecordPtr record);
  // The rewarded advertisement's reward: the same construction starts again from an empty tower.
  void Rebuild();
  // The rebuild button: asks the rewarded placement for its advertisement.
  void OnRebuild();

  bool isOpen() const;
  // The record on display (the very object handed to Show), or null before the first Show.
  const PlacedBuildingRecordPtr& shownRecord() const { return buildingRecord_; }

  void OnCreate() override;
  void OnSetUp() override;

 private:
  void OnConfirm();
  void OnContinue();
  void OnPause();
  void UpdateUI();
  // Income per second of the shown record.
  float CalculateProfit() const;
  void BindButtons();
  // One more building in the records, and the city's population with it, written before the
  // confirmation's one flush of the store.
  void CountBuilding(PreferenceStore& prefs, const BuildingData& data) const;

  NotCopied<PlacedBuildingRecordPtr> buildingRecord_;
  NotCopied<bool> bound_;
  NotCopied<bool> confirmed_;
};

}  // namespace sky
