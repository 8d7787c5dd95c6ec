#pragma once

#include <cstdint>
#include <string>

#include "city_data/preference_keys.h"
#include "platform/core/component.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"

namespace sky {

class BuildingSelectionUI;
class UIButton;
class UIInputField;
class UIText;

// Which value of the parameters window an adjust button changes.
enum class TargetType : int32_t {
  Blocks = 0,
};

// The parameters window of a planned building: the player sets the block count (never below a floor
// that grows with the city, nor above the count whose price still fits an int32), sees the expected
// population, income per minute and price, and confirms.
// Confirming pays (or offers a credit), writes the pending construction and loads the construction
// scene. The window's own object must be active when the scene loads: its set-up hides it.
class BuildingParametersUI : public ComponentOf<BuildingParametersUI> {
 public:
  static constexpr const char* BlocksPrefKey = PreferenceKeys::kLastBlocks;  // "LastBlocks"
  static constexpr const char* ConstructionCountKey =
      PreferenceKeys::kConstructionCount;  // "ConstructionCount"

  Ref<UIInputField> blocksInput;
  Ref<UIText> populationText;
  Ref<UIText> profitText;
  Ref<UIButton> confirmButton;
  // Optional: a line that says how long a large count takes to build, empty for a count that is quick.
  Ref<UIText> durationText;
  Ref<BuildingSelectionUI> selectionUI;
  int32_t buildingTypeIndex = 0;
  int32_t blocks = 0;  // between the floor and the cap, whatever the field shows while it is edited
  int32_t expectedPopulation = 0;
  int32_t price = 0;

  void OnSetUp() override;

  // Opens the window for a building type (the grid calls it when a lit cell is picked).
  void Show(int32_t buildingIndex);
  // Steps a value of the window (the plus and minus buttons).
  void AdjustInput(TargetType type, int32_t delta);
  // Closes the window and drops the chosen type (the window's close button).
  void CloseMenu();

  bool isOpen() const;

  // About how long a construction of `blocks` blocks takes, a block every kSecondsPerBlock (the
  // drone's round with the block, and a moment's aim); from kLongMinutes on the window says so.
  static constexpr float kSecondsPerBlock = 3.5f;
  static constexpr int32_t kLongMinutes = 3;
  // "This takes about 6 minutes to build", or nothing for a quick one.
  static std::string DurationLine(int32_t blocks);

 private:
  int32_t MinBlocks() const { return GetMinBlocks(); }
  int32_t GetMinBlocks() const;
  void Recalc();
  void UpdateCoinsUI();
  void OnConfirm();
  void ProceedToConstruction();
  bool HasEnoughCoins(int32_t cost) const;
  void SpendCoins(int32_t cost);
  void WriteBlocks();
  // The count between the floor and the largest count whose population and price fit an int32.
  int32_t ClampBlocks(int32_t count) const;
  // Whether the player is typing into the block field.
  bool Editing() const;
  void EndEdit();

  NotCopied<bool> bound_;
  bool leaving_ = false;  // the construction scene is on its way: a further confirm must not pay again
};

}  // namespace sky
