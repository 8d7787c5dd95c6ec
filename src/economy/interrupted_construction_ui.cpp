/*
 * Settles a paid construction that was stopped, either by building it again or by giving its coins
 * back. OnSetUp fills and opens the panel from the record in BuildingData, or closes it when there
 * is none. Both button handlers first check that the panel is open and the record still exists,
 * then settle the record and close the panel.
 */
#include "economy/interrupted_construction_ui.h"

#include "city_data/building_data.h"
#include "city_data/paid_construction.h"
#include "economy/coins_manager.h"
#include "economy/economy_rules.h"
#include "economy/progression_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"
#include "platform/text/text_lines.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace sky {

std::string InterruptedConstructionUI::Message(const PaidConstruction& c, bool canRebuild) {
  // Types count from 0 but are shown from 1, so type 0 reads as 1; the sum is made in 64 bits so
  // that the largest index cannot overflow.
  std::string text =
      Words::Format(WordId::kInterruptedText, int64_t{c.type} + 1, Words::Count(WordId::kBlocksOf, c.blocks));
  text += Words::Text(canRebuild ? WordId::kInterruptedRebuild : WordId::kInterruptedTaken);
  return text;
}

std::string InterruptedConstructionUI::RefundLabel(int32_t coins) {
  return Words::Count(WordId::kTakeBackCoins, coins);
}

void InterruptedConstructionUI::OnSetUp() {
  // A repeated set-up refreshes the panel but must not bind the buttons again, or one click would
  // run its handler twice.
  if (!bound_) {
    bound_ = true;
    BindClick(rebuildButton.get(), *this, &InterruptedConstructionUI::Rebuild);
    BindClick(refundButton.get(), *this, &InterruptedConstructionUI::Refund);
  }
  const BuildingData* data = BuildingData::Instance();
  if (!data || !data->interruptedConstruction()) {
    Close();
    return;
  }
  const PaidConstruction& c = *data->interruptedConstruction();
  const bool canRebuild = CanRebuild(c);
  UIText::SetText(messageText, TextLines::Wrap(Message(c, canRebuild), lineWidth));
  if (UIButton* refund = refundButton.get()) {
    if (UIText* label = refund->entity().GetInChildren<UIText>()) label->SetText(RefundLabel(c.paid));
  }
  if (UIButton* rebuild = rebuildButton.get()) rebuild->entity().SetActive(canRebuild);
  if (Entity* p = panel.get()) p->SetActive(true);
}

// True when the current stage offers the type, the cell lies on its grid, there is at least one
// block and no placed building holds the cell. With a side of 5, cells 0 to 4 pass on each axis.
// Without the city data or the stage manager the answer is no, which leaves only the refund.
bool InterruptedConstructionUI::CanRebuild(const PaidConstruction& c) const {
  const BuildingData* data = BuildingData::Instance();
  const ProgressionManager* stage = ProgressionManager::Instance();
  if (!data || !stage) return false;
  const int32_t side = stage->GetCurrentGridSize();
  if (c.type < 0 || c.type >= stage->GetAvailableBuildings() || c.gridX < 0 || c.gridZ < 0 ||
      c.gridX >= side || c.gridZ >= side || c.blocks < 1)
    return false;
  for (const PlacedBuildingRecordPtr& record : data->placedBuildings)
    if (record && record->gridX == c.gridX && record->gridZ == c.gridZ) return false;
  return true;
}

void InterruptedConstructionUI::Rebuild() {
  BuildingData* data = BuildingData::Instance();
  if (!isOpen() || !data || !data->interruptedConstruction()) return;
  const PaidConstruction c = *data->interruptedConstruction();
  // Asked again at the click, since the button's state dates from the set-up.
  if (!CanRebuild(c)) return;
  // The marks stay: this is the same paid construction, built again.
  data->selectedBuildingTypeIndex = c.type;
  data->selectedGridX = c.gridX;
  // The selection's Y is the grid's Z, the second axis of the cell.
  data->selectedGridY = c.gridZ;
  data->blockCount = c.blocks;
  data->expectedPopulation = EconomyRules::ExpectedPopulation(c.blocks);
  // The cost is the amount already paid, not a fresh price, while the population is worked out
  // again from the blocks: 12 blocks give 120.
  data->pendingCost = c.paid;
  data->SettleInterrupted();
  Close();
  Log::Info("The construction that was stopped is built again at no cost");
  world().LoadScene("ConstructionScene");
}

void InterruptedConstructionUI::Refund() {
  BuildingData* data = BuildingData::Instance();
  CoinsManager* coins = CoinsManager::Instance();
  if (!isOpen() || !data || !data->interruptedConstruction() || !coins) return;
  const int32_t paid = data->interruptedConstruction()->paid;
  // The marks leave in the write that stores the coins given back.
  PaidConstruction::Clear(world().System<StorageSystem>().prefs());
  // RefundCoins saves the preference store, so it has to follow the clearing; the other way round
  // the coins would be stored while the marks were still there.
  coins->RefundCoins(paid);
  data->SettleInterrupted();
  Close();
  Log::Info("Возвращено " + Culture::FormatInt(paid) + " монет");
}

void InterruptedConstructionUI::Close() {
  if (Entity* p = panel.get()) p->SetActive(false);
}

// A panel that is not linked counts as closed, so neither button does anything without one.
bool InterruptedConstructionUI::isOpen() const {
  const Entity* p = panel.get();
  return p && p->active();
}

}  // namespace sky
