#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"
#include "platform/core/single_instance.h"

namespace sky {

class UIButton;
class UIText;

// The city's stage: it decides the side of the planning grid and how many building types may be
// built. The stage index is stored under "CurrentStage"; the manager belongs to the planning scene and
// reads it again at every load. It also runs the stage window: the next stage's price, and on
// confirmation the payment, the larger grid, one more type and a balance of exactly 1000.
class ProgressionManager : public ComponentOf<ProgressionManager>, public SingleInstance<ProgressionManager> {
 public:
  static constexpr std::string_view StageKey = "CurrentStage";
  // The balance every advance leaves behind, whatever was there before.
  static constexpr int32_t CoinsAfterAdvance = 1000;
  // No stored or reached stage goes beyond this, so that a damaged preference file or a price curve
  // that never grows cannot ask the grid for an endless number of cells.
  static constexpr int32_t MaxStageIndex = 100;

  // Progression Settings
  int32_t initialGridSize = 4;
  int32_t initialBuildings = 2;
  float baseCost = 50.0f;
  float growthRate = 3.0f;

  // Confirmation UI: the stage window ("StageWindow"), open exactly while active; its question and
  // price ("StageText"); its buttons ("StageConfirmButton", "StageCancelButton").
  Ref<Entity> confirmationPanel;
  Ref<UIText> confirmationText;
  Ref<UIButton> confirmButton;
  Ref<UIButton> cancelButton;

  // Raised by each advance, after the new stage is stored and before the balance is set: the planning
  // grid grows and the type buttons show the unlocked type.
  NotCopied<Signal<const ProgressionManager&>> onStageChanged;

  // Single-instance rule, stage from the store, derived grid size and type count, window closed,
  // buttons bound (once per instance). Safe to run more than once: the grid selector runs it too, so
  // that the grid size is ready whichever comes first.
  void Init();
  int32_t GetCurrentGridSize() const { return currentGridSize_; }
  int32_t GetAvailableBuildings() const { return availableBuildings_; }
  // Fills the stage window with the next stage and its price, and opens it; the confirm button is
  // interactable and green only when the balance covers the price.
  void CheckProgression();
  // Makes the confirm button interactable and green exactly while the balance covers the price last
  // shown (grey otherwise). The stage window calls it on every frame it is open, so the button follows
  // income that arrives while the player reads.
  void RefreshConfirmButton();

  // Read-only views for state dumps and tests.
  int32_t GetCurrentStage() const { return currentStage_; }
  int32_t requiredCoins() const { return requiredCoins_; }
  bool isOpen() const;
  // True when the next stage can still be bought: its price fits a 32-bit balance and the stage
  // limit is not reached.
  bool HasNextStage() const;
  // The side of the grid at the last stage these settings let the city reach.
  int32_t LargestGridSize() const;
  // The highest stage index that the settings allow (the first whose next price no balance covers).
  int32_t LastStageIndex() const;

  void OnCreate() override;

 private:
  // The price of the next stage, saturated to the int32 range.
  int32_t CalculateRequiredCoins() const;
  // The price of going on from `stage`, or nullopt when it lies outside the int32 range (no balance
  // can pay it then).
  std::optional<int32_t> PriceAfter(int32_t stage) const;
  void OnConfirmClicked();
  void OnCancelClicked();
  void AdvanceToNextStage();
  void DeriveFromStage();
  void BindButtons();
  NotCopied<int32_t> currentStage_;
  NotCopied<int32_t> currentGridSize_;
  NotCopied<int32_t> availableBuildings_;
  NotCopied<int32_t> requiredCoins_;
  NotCopied<bool> bound_;
};

}  // namespace sky
