#pragma once

#include <memory>
#include <string>

#include "city_data/placed_building_record.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/core/single_instance.h"
#include "platform/render/color.h"
#include "platform/text/word.h"

namespace sky {

class BuildingData;
class PreferenceStore;
class Transform;
class UIButton;
class UIText;

// Why the result window is open: the construction is over, or the player paused it to look.
enum class ResultKind { Finished, Paused };

// The construction scene's result window: shows a finished (or paused) construction's blocks (standing
// out of planned), quality, citizens and income, and turns it into a building of the city on
// confirmation. It can rebuild the tower from nothing after a rewarded advertisement. A finished
// construction is over: confirm or rebuild. A pause is titled as one, its main action is to go on
// playing, and its confirm says that the building ends now at half quality, with what it would get.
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
  Ref<UIText> titleText;
  // A line over the buttons: what confirming a pause means.
  Ref<UIText> noteText;
  // Where the actions stand; the window puts its buttons into them (each button filling its slot) by
  // what it is open for. A finished construction: confirm in the main slot, rebuild in the wide one
  // under it. A pause: go on playing in the main slot, finish now and rebuild side by side under it.
  Ref<Transform> mainSlot;
  Ref<Transform> wideSlot;
  Ref<Transform> leftSlot;
  Ref<Transform> rightSlot;
  // The confirm button's colour as the main action, and beside going on in a pause.
  Color mainColor{0.27f, 0.68f, 0.35f, 1.0f};
  Color besideColor{0.55f, 0.57f, 0.60f, 1.0f};
  // The title of a finished construction; a tower of the day names itself here instead.
  std::string finishedTitle = Texts::kFinishedTitle;

  // Every text the window writes, in one place.
  struct Texts {
    static constexpr Word kFinishedTitle{WordId::kFinishedTitle};
    static constexpr Word kPausedTitle{WordId::kPausedTitle};
    static constexpr Word kBlocksCaption{WordId::kBlocksCaption};
    static constexpr Word kQualityCaption{WordId::kQualityCaption};
    static constexpr Word kCitizensCaption{WordId::kCitizensCaption};
    static constexpr Word kIncomeCaption{WordId::kIncomeCaption};
    static constexpr Word kContinue{WordId::kKeepBuilding};
    // The confirm button: for a finished construction, for a pause, and while it waits.
    static constexpr Word kConfirm{WordId::kConfirm};
    static constexpr Word kFinishNow{WordId::kFinishNow};
    static constexpr Word kNoBlockToConfirm{WordId::kNoBlockToConfirm};
    static constexpr Word kNoCitizensYet{WordId::kNoCitizensYet};
    // The rebuild button: with an advertisement, owed by a failed load, neither, and free.
    static constexpr Word kRebuildWithAd{WordId::kRebuildWithAd};
    static constexpr Word kRebuildOwed{WordId::kRebuildOwed};
    static constexpr Word kNoAd{WordId::kNoAd};
    static constexpr Word kStartAgain{WordId::kStartAgain};
    // "Finish now: the building ends here\nat half quality (Q%, C citizens)"
    static std::string PauseNote(int32_t quality, int32_t population);
    // "2 blocks missed: 40 of 60 citizens" for a finished tower short of its plan, else nothing.
    static std::string FinishedNote(int32_t standing, int32_t planned, int32_t population, int32_t expected);
    // "7 / 10": the blocks that stand out of those planned.
    static std::string Blocks(int32_t standing, int32_t planned);
  };

  // Opens the window with this record, unless it is already open (then the record is dropped).
  void Show(PlacedBuildingRecordPtr record, ResultKind kind = ResultKind::Finished);
  // The rewarded advertisement's reward: the same construction starts again from an empty tower.
  void Rebuild();
  // The rebuild button: asks the rewarded placement for its advertisement.
  void OnRebuild();

  bool isOpen() const;
  // The record on display (the very object handed to Show), or null before the first Show.
  const PlacedBuildingRecordPtr& shownRecord() const { return buildingRecord_; }
  ResultKind shownKind() const { return kind_; }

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
  // Puts the buttons into their slots for the kind shown.
  void ArrangeButtons();
  // One more building in the records, and the city's population with it, written before the
  // confirmation's one flush of the store.
  void CountBuilding(PreferenceStore& prefs, const BuildingData& data) const;

  NotCopied<PlacedBuildingRecordPtr> buildingRecord_;
  NotCopied<ResultKind> kind_;
  NotCopied<bool> bound_;
  NotCopied<bool> confirmed_;
};

}  // namespace sky
