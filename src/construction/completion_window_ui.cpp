#include "construction/completion_window_ui.h"

#include <string>

#include "ads/rewarded_ads.h"
#include "city_data/building_data.h"
#include "city_data/record_book.h"
#include "city_data/tower_of_the_day.h"
#include "construction/construction_manager.h"
#include "construction/rebuild_offer.h"
#include "construction/tower_manager.h"
#include "construction/tower_records.h"
#include "construction_view/camera_and_drone_mover.h"
#include "economy/coin_gain_ui.h"
#include "economy/economy_rules.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"

namespace sky {

std::string CompletionWindowUI::Texts::PauseNote(int32_t quality, int32_t population) {
  return Words::Format(WordId::kPauseNote, quality, Words::Count(WordId::kCitizensCount, population));
}

std::string CompletionWindowUI::Texts::FinishedNote(int32_t standing, int32_t planned, int32_t population,
                                                    int32_t expected) {
  if (standing >= planned) return {};
  const int64_t missed = static_cast<int64_t>(planned) - standing;
  return Words::Format(WordId::kFinishedNote, Words::Count(WordId::kBlocksCount, missed), population,
                       expected);
}

std::string CompletionWindowUI::Texts::Blocks(int32_t standing, int32_t planned) {
  return Culture::FormatInt(standing) + " / " + Culture::FormatInt(planned);
}

void CompletionWindowUI::OnCreate() {
  ClaimInstance(*this, /*persistent=*/false);
}

void CompletionWindowUI::OnSetUp() {
  if (Entity* p = panel.get()) p->SetActive(false);
  BindButtons();
}

void CompletionWindowUI::BindButtons() {
  if (bound_) return;
  bound_ = true;
  BindClick(confirmButton.get(), *this, &CompletionWindowUI::OnConfirm);
  BindClick(rebuildButton.get(), *this, &CompletionWindowUI::OnRebuild);
  BindClick(continueButton.get(), *this, &CompletionWindowUI::OnContinue);
  BindClick(pauseButton.get(), *this, &CompletionWindowUI::OnPause);
}

bool CompletionWindowUI::isOpen() const {
  const Entity* p = panel.get();
  return p && p->active();
}

void CompletionWindowUI::Show(PlacedBuildingRecordPtr record, ResultKind kind) {
  if (isOpen()) return;  // the finishing runs call this every frame: the first record stays
  if (!record) {
    Log::Error("CompletionWindowUI.Show: no record to show");
    return;
  }
  buildingRecord_ = std::move(record);
  kind_ = kind;
  UpdateUI();
  ArrangeButtons();
  if (Entity* p = panel.get()) p->SetActive(true);
}

void CompletionWindowUI::UpdateUI() {
  const PlacedBuildingRecord& r = **buildingRecord_;
  const BuildingData* pending = BuildingData::Instance();
  const int32_t planned = pending ? pending->blockCount : r.blockCount;
  const bool paused = kind_ == ResultKind::Paused;
  UIText::SetText(titleText, paused ? Texts::kPausedTitle.str() : finishedTitle);
  UIText::SetText(blocksText, Texts::Blocks(r.blockCount, planned));
  UIText::SetText(qualityText, Culture::FormatInt(r.quality) + "%");
  UIText::SetText(populationText, Culture::FormatInt(r.actualPopulation));
  UIText::SetText(profitText,
                  EconomyRules::PerMinuteText(CalculateProfit() * EconomyRules::kSecondsPerMinute));
  UIText::SetText(noteText, paused ? Texts::PauseNote(r.quality, r.actualPopulation)
                                   : Texts::FinishedNote(r.blockCount, planned, r.actualPopulation,
                                                         r.expectedPopulation));
}

void CompletionWindowUI::ArrangeButtons() {
  // A pause goes on playing first, then finishes now or rebuilds; a finished construction is over:
  // confirm it or rebuild it, nothing to go on with.
  const bool paused = kind_ == ResultKind::Paused;
  const auto put = [](const Ref<UIButton>& button, const Ref<Transform>& slot) {
    UIButton* b = button.get();
    Transform* s = slot.get();
    if (!b || !s) return;
    if (b->transform().parent() != s) b->transform().SetParent(s, false);
    if (UIRect* rect = b->entity().Get<UIRect>()) rect->Stretch();
  };
  if (UIButton* resume = continueButton.get()) resume->entity().SetActive(paused);
  if (UIButton* confirm = confirmButton.get())
    if (UIImage* image = confirm->targetImage()) image->SetColor(paused ? besideColor : mainColor);
  if (paused) {
    put(continueButton, mainSlot);
    put(confirmButton, leftSlot);
    put(rebuildButton, rightSlot);
  } else {
    put(confirmButton, mainSlot);
    put(rebuildButton, wideSlot);
  }
}

float CompletionWindowUI::CalculateProfit() const {
  // One second of the income the coin manager credits for this building.
  return EconomyRules::Income(**buildingRecord_, 1.0f);
}

void CompletionWindowUI::OnConfirm() {
  // A result that houses nobody is not a building: its price would buy nothing (a practice tower buys
  // nothing and may always end).
  if (!buildingRecord_ || confirmed_) return;
  if (buildingRecord_->actualPopulation <= 0 && !TowerOfTheDay::Practising()) return;
  confirmed_ = true;  // one building per result, even if the button fires twice before the scene goes
  // A paused result that is confirmed is as final as a finished one.
  if (TowerRecords* records = TowerRecords::Instance()) records->Enter(**buildingRecord_);
  // A practice tower builds nothing and pays nothing: it goes back to the island as it came.
  if (TowerOfTheDay::Practising()) {
    world().LoadScene("PlanningScene");
    return;
  }
  if (BuildingData* data = BuildingData::Instance()) {
    // A confirmed result is a finished purchase, also when it was confirmed from the pause: the marks
    // of the paid construction leave with the confirmation coins (and the records with them), in the
    // one write of the store that AddBuilding makes after the city's.
    CountBuilding(world().System<StorageSystem>().prefs(), *data);
    const int32_t coins = EconomyRules::ConfirmationCoins(buildingRecord_->actualPopulation);
    data->AddBuilding(buildingRecord_, coins);
    // The island that follows shows them arrive.
    CoinGainUI::Announce(world(), coins);
  }
  world().LoadScene(SceneNames::kPlanningScene);
}

void CompletionWindowUI::CountBuilding(PreferenceStore& prefs, const BuildingData& data) const {
  RecordBook::CountBuilding(prefs);
  int64_t citizens = buildingRecord_->actualPopulation;
  for (const PlacedBuildingRecordPtr& record : data.placedBuildings)
    if (record) citizens += record->actualPopulation;
  RecordBook::Raise(prefs, RecordBook::Record::LargestPopulation, Numbers::ClampToInt32(citizens));
}

void CompletionWindowUI::OnContinue() {
  if (Entity* p = panel.get()) p->SetActive(false);
}

void CompletionWindowUI::OnPause() {
  if (ConstructionManager* manager = ConstructionManager::Instance()) manager->PauseAndShowStatus();
}

void CompletionWindowUI::OnRebuild() {
  // The rewarded placement shows its advertisement and rebuilds with the reward; without a loaded
  // advertisement it rebuilds at once when a failed load has granted the rebuild, and otherwise
  // nothing happens and the window stays as it is.
  if (RebuildOffer::FreeRestart(this)) {
    Rebuild();
    return;
  }
  RewardedADS* rewarded = RewardedADS::Instance();
  if (!rewarded) return;
  Ref<CompletionWindowUI> self(this);
  rewarded->ShowRewardedAd([self] {
    CompletionWindowUI* window = self.get();
    if (window && !window->entity().destroyed()) window->Rebuild();
  });
}

void CompletionWindowUI::Rebuild() {
  ConstructionManager* manager = ConstructionManager::Instance();
  if (!manager) {
    Log::Error("CompletionWindowUI.Rebuild: no construction to restart");
    return;
  }
  // Cancels the finishing runs still waiting, so no record of the old tower reaches the window.
  manager->StopAllRoutines();
  if (TowerManager* tower = TowerManager::Instance()) {
    tower->placedBlocks.clear();
    tower->blockQualities.clear();
  }
  if (Entity* p = panel.get()) p->SetActive(false);
  if (CameraAndDroneMover* rig = world().FindFirst<CameraAndDroneMover>()) rig->ResetToInitialPosition();
  manager->StartNewBuilding();
}

}  // namespace sky
