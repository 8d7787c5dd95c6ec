#include "planning/building_info_ui.h"

#include <algorithm>
#include <string>

#include "city_data/building_data.h"
#include "economy/coins_manager.h"
#include "economy/economy_rules.h"
#include "economy/ui_credit_manager.h"
#include "planning/grid_manager.h"
#include "platform/core/log.h"
#include "platform/math/numbers.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

void SetShown(const Ref<Entity>& object, bool shown) {
  if (Entity* o = object.get()) o->SetActive(shown);
}

bool IsShown(const Ref<Entity>& object) {
  const Entity* o = object.get();
  return o && o->active();
}

}  // namespace

void BuildingInfoUI::OnSetUp() {
  SetShown(panel, false);
  SetShown(confirmationPanel, false);
  if (bound_) return;
  bound_ = true;
  BindClick(deleteButton.get(), *this, &BuildingInfoUI::OnDeleteButtonClicked);
  BindClick(confirmDeleteButton.get(), *this, &BuildingInfoUI::OnConfirmDeleteClicked);
  BindClick(cancelDeleteButton.get(), *this, &BuildingInfoUI::OnCancelDeleteClicked);
}

bool BuildingInfoUI::isOpen() const {
  return IsShown(panel);
}

void BuildingInfoUI::ShowInfo(PlacedBuildingRecordPtr record) {
  if (!record) {
    Log::Error("BuildingInfoUI.ShowInfo: no building to show");
    return;
  }
  currentRecord_ = std::move(record);
  const PlacedBuildingRecord& r = **currentRecord_;
  // A confirmation left open names the cost of the building shown before: it goes, so that the cost
  // on screen always belongs to the building that a confirmation would demolish.
  SetShown(confirmationPanel, false);

  // The type factor is formed in 64 bits so that the largest index cannot overflow.
  const int64_t shownType = static_cast<int64_t>(r.buildingTypeIndex) + 1;  // players count from 1
  UIText::SetText(typeText, Words::Format(WordId::kInfoType, shownType));
  UIText::SetText(qualityText, Words::Format(WordId::kInfoQuality, r.quality));
  // The citizens it holds out of those its plan was for: one word for them in every window.
  UIText::SetText(populationText,
                  Words::Format(WordId::kInfoCitizens, r.actualPopulation, r.expectedPopulation));
  const float perMinute = EconomyRules::IncomePerMinute(r);
  UIText::SetText(profitText, EconomyRules::PerMinuteText(perMinute));
  SetShown(panel, true);
}

void BuildingInfoUI::OnDeleteButtonClicked() {
  if (!currentRecord_) return;
  deletionCost_ =
      Numbers::RoundToInt(static_cast<float>(currentRecord_->actualPopulation) * CostPerPopulation);
  UIText::SetText(confirmationText, Words::Format(WordId::kCostAmount, deletionCost_));
  SetShown(confirmationPanel, true);
}

void BuildingInfoUI::OnConfirmDeleteClicked() {
  if (!currentRecord_) return;
  SetShown(confirmationPanel, false);

  CoinsManager* coins = CoinsManager::Instance();
  if (!coins) {
    Log::Error("BuildingInfoUI: no CoinsManager to pay the demolition");
    return;
  }
  if (coins->Coins < deletionCost_) {
    UICreditManager* credit = UICreditManager::Instance();
    if (!credit) {
      Log::Error("BuildingInfoUI: no UICreditManager to offer a credit");
      return;
    }
    // The credit pays for this building: the action demolishes it even if the window shows another
    // one, or none, by the time the player accepts.
    Ref<BuildingInfoUI> self(this);
    PlacedBuildingRecordPtr record = currentRecord_;
    credit->ShowCreditWindow(deletionCost_, [self, record] {
      if (BuildingInfoUI* window = self.get()) window->DeleteBuilding(record);
    });
    return;
  }
  coins->SpendCoins(deletionCost_);
  DeleteBuilding(currentRecord_);
}

void BuildingInfoUI::OnCancelDeleteClicked() {
  SetShown(confirmationPanel, false);
}

void BuildingInfoUI::DeleteBuilding(const PlacedBuildingRecordPtr& record) {
  if (!record) return;
  BuildingData* data = BuildingData::Instance();
  if (!data) {
    Log::Error("BuildingInfoUI: no BuildingData to remove the building from");
    return;
  }
  // Only a building that is still in the city has a model to remove: the cell may hold a new one.
  const bool inCity = std::find(data->placedBuildings.begin(), data->placedBuildings.end(), record) !=
                      data->placedBuildings.end();
  data->RemoveBuilding(record);  // also saves the city file
  if (inCity) {
    if (GridManager* grid = GridManager::Instance()) grid->DestroyBuilding(record->gridX, record->gridZ);
  }
  if (CoinsManager* coins = CoinsManager::Instance()) coins->UpdateIncome();
  CloseInfo();
}

void BuildingInfoUI::CloseInfo() {
  SetShown(panel, false);
  SetShown(confirmationPanel, false);
  currentRecord_ = nullptr;
}

}  // namespace sky
