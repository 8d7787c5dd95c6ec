#include "planning/building_parameters_ui.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "ads/interstitial_ads.h"
#include "city_data/building_data.h"
#include "city_data/paid_construction.h"
#include "city_data/preference_keys.h"
#include "economy/coins_manager.h"
#include "economy/economy_rules.h"
#include "economy/ui_credit_manager.h"
#include "planning/building_selection_ui.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

// The square root of 2 in single precision: the block floor grows by it with every building.
constexpr float kSqrt2 = 1.4142135f;
// An empty city asks for this many blocks.
constexpr int32_t kLowestFloor = 8;
// Quality in percent of a building that is only planned.
constexpr int32_t kFullQuality = 100;
// Quality-weighted blocks that add one block to the floor, before the division by the square root of 2.
constexpr float kWeightedBlocksPerStep = 45.0f;
// The interstitial falls on constructions whose number is a multiple of d, with d drawn anew from
// 7 and 8 each time (the upper end of a whole-number draw is excluded).
constexpr int32_t kAdPeriodLow = 7;
constexpr int32_t kAdPeriodHighExcluded = 9;

PreferenceStore& Prefs(World& world) {
  return world.System<StorageSystem>().prefs();
}

}  // namespace

void BuildingParametersUI::OnSetUp() {
  const int32_t floor = GetMinBlocks();
  blocks = ClampBlocks(Prefs(world()).GetInt(BlocksPrefKey, floor));
  // Written before the handlers are bound, so this first text does not recalculate.
  WriteBlocks();

  if (!bound_) {
    bound_ = true;
    // The field or the button may outlive the window within a frame: each handler checks it is there.
    Ref<BuildingParametersUI> self(this);
    if (UIInputField* field = blocksInput.get()) {
      // The new text itself is not used: Recalc reads the field.
      field->onValueChanged.Connect([self](const std::string&) {
        if (BuildingParametersUI* window = self.get()) window->Recalc();
      });
      // The field lost the focus: the count it stands for is written back now.
      field->onEndEdit.Connect([self](const std::string&) {
        if (BuildingParametersUI* window = self.get()) window->Recalc();
      });
    }
    BindClick(confirmButton.get(), *this, &BuildingParametersUI::OnConfirm);
  }
  entity().SetActive(false);
}

bool BuildingParametersUI::isOpen() const {
  return entity().active();
}

void BuildingParametersUI::Show(int32_t buildingIndex) {
  buildingTypeIndex = buildingIndex;
  entity().SetActive(true);
  UpdateCoinsUI();
  // The field keeps the count of the last use in this scene (or of set-up): no reset here.
  Recalc();
}

int32_t BuildingParametersUI::GetMinBlocks() const {
  const BuildingData* data = BuildingData::Instance();
  if (!data) return kLowestFloor;

  // The city's blocks weighted by their quality. The product is formed in 64 bits: a record read from
  // a damaged file must not overflow it.
  int64_t weighted = 0;
  for (const PlacedBuildingRecordPtr& record : data->placedBuildings) {
    if (!record) continue;
    const int64_t product = static_cast<int64_t>(record->blockCount) * record->quality;
    weighted += Numbers::FloorToInt(static_cast<float>(product) / 100.0f);
  }
  const float s = static_cast<float>(weighted);
  const int32_t a = Numbers::FloorToInt((s / kWeightedBlocksPerStep) / kSqrt2);
  const float n = static_cast<float>(data->placedBuildings.size());
  const float b = static_cast<float>(a) + (n * kSqrt2 + 8.0f);
  return std::max(kLowestFloor, Numbers::FloorToInt(b));
}

int32_t BuildingParametersUI::ClampBlocks(int32_t count) const {
  const int32_t floor = GetMinBlocks();
  // Above the cap the population or the price of the building no longer fits an int32.
  return std::clamp(count, floor, std::max(floor, EconomyRules::MaxBlocks()));
}

void BuildingParametersUI::WriteBlocks() {
  if (UIInputField* field = blocksInput.get()) field->SetText(Culture::FormatInt(blocks));
}

bool BuildingParametersUI::Editing() const {
  const UIInputField* field = blocksInput.get();
  return field && field->focused();
}

void BuildingParametersUI::EndEdit() {
  // As the enter key does: the field's end of edit writes the count back.
  if (Editing()) world().System<EventSystem>().SetFocus(nullptr);
}

void BuildingParametersUI::Recalc() {
  // Empty text, junk and numbers beyond the int32 range all fall back to the floor.
  std::optional<int32_t> typed;
  if (const UIInputField* field = blocksInput.get()) typed = Culture::ParseInt(field->text());
  blocks = ClampBlocks(typed.value_or(GetMinBlocks()));
  // While the player types, the text stays as typed ("2" on the way to "20" is not turned into the
  // floor); the labels already show the count it stands for. Once the edit is over a text that
  // differs (below the floor, above the cap, not a number) is written back, one more change, which
  // runs this again and then finds the text right.
  if (!Editing()) WriteBlocks();

  CoinsManager* coins = CoinsManager::Instance();
  expectedPopulation = CoinsManager::CalculateExpectedPopulation(blocks);
  price = CoinsManager::CalculateBuildingPrice(expectedPopulation);

  UIText::SetText(populationText, Culture::FormatInt(expectedPopulation));
  // A planned building is counted at full quality.
  const float perMinute = EconomyRules::IncomePerMinute(kFullQuality, expectedPopulation, buildingTypeIndex);
  UIText::SetText(profitText, EconomyRules::PerMinuteText(perMinute));

  if (coins) coins->UpdatePriceUI(price);
  UIText::SetText(durationText, DurationLine(blocks));
}

std::string BuildingParametersUI::DurationLine(int32_t blocks) {
  const double minutes = static_cast<double>(blocks) * kSecondsPerBlock / 60.0;
  if (!(minutes >= kLongMinutes)) return {};
  if (minutes >= 120.0) return Words::Count(WordId::kBuildHours, static_cast<int64_t>(minutes / 60.0));
  return Words::Count(WordId::kBuildMinutes, Numbers::RoundToInt(minutes));
}

void BuildingParametersUI::UpdateCoinsUI() {
  // The plain balance; the coin manager puts its own format back at its next refresh.
  if (CoinsManager* coins = CoinsManager::Instance())
    UIText::SetText(coins->coinsText, Culture::FormatInt(coins->Coins));
}

void BuildingParametersUI::AdjustInput(TargetType type, int32_t delta) {
  if (type == TargetType::Blocks) {
    blocks = ClampBlocks(Numbers::SaturatingAdd(blocks, delta));
    WriteBlocks();
  }
  Recalc();
}

void BuildingParametersUI::CloseMenu() {
  EndEdit();
  if (BuildingSelectionUI* selection = selectionUI.get()) selection->CancelSelection();
  entity().SetActive(false);
}

bool BuildingParametersUI::HasEnoughCoins(int32_t cost) const {
  const CoinsManager* coins = CoinsManager::Instance();
  return coins && coins->Coins >= cost;
}

void BuildingParametersUI::SpendCoins(int32_t cost) {
  if (CoinsManager* coins = CoinsManager::Instance()) coins->SpendCoins(cost);
}

void BuildingParametersUI::OnConfirm() {
  if (leaving_) return;  // the construction is already on its way
  // A count still being typed is settled first: what is built is what the field shows.
  EndEdit();
  BuildingData* data = BuildingData::Instance();
  CoinsManager* coins = CoinsManager::Instance();
  if (!data || !coins) {
    Log::Error("BuildingParametersUI.OnConfirm: no BuildingData or CoinsManager in the scene");
    return;
  }
  // The type and the site were written by the type button and the cell pick.
  data->blockCount = blocks;
  data->expectedPopulation = expectedPopulation;
  data->pendingCost = price;

  // The marks of the paid construction go to disk in the very write that stores the payment: from
  // then on, whatever stops the game, the next start knows what was paid and what for.
  PaidConstruction purchase;
  purchase.type = buildingTypeIndex;
  purchase.gridX = data->selectedGridX;
  purchase.gridZ = data->selectedGridY;
  purchase.blocks = blocks;
  purchase.paid = price;

  if (HasEnoughCoins(price)) {
    purchase.balanceBefore = coins->Coins;
    purchase.Mark(Prefs(world()));
    SpendCoins(price);  // stores the balance and flushes, the marks with it
    ProceedToConstruction();
    return;
  }

  UICreditManager* credit = UICreditManager::Instance();
  if (!credit) {
    Log::Error("BuildingParametersUI.OnConfirm: no UICreditManager to offer a credit");
    return;
  }
  // The credit buys exactly what was confirmed, even if the window's values or the picked site change
  // while the credit window is open. Nothing is marked before the credit is taken: a window left
  // unanswered has bought nothing.
  Ref<BuildingParametersUI> self(this);
  const int32_t type = buildingTypeIndex;
  const int32_t count = blocks;
  const int32_t population = expectedPopulation;
  const int32_t siteX = data->selectedGridX;
  const int32_t siteY = data->selectedGridY;
  auto mark = [self, purchase]() mutable {
    BuildingParametersUI* window = self.get();
    const CoinsManager* balance = CoinsManager::Instance();
    if (!window || !balance) return;
    purchase.balanceBefore = balance->Coins;
    purchase.Mark(Prefs(window->world()));
  };
  auto proceed = [self, type, count, population, siteX, siteY] {
    BuildingParametersUI* window = self.get();
    if (!window) return;
    window->buildingTypeIndex = type;
    window->blocks = count;
    window->expectedPopulation = population;
    if (BuildingData* city = BuildingData::Instance()) {
      city->selectedGridX = siteX;
      city->selectedGridY = siteY;
    }
    window->ProceedToConstruction();
  };
  credit->ShowCreditWindow(price, std::move(proceed), {}, std::move(mark));
}

void BuildingParametersUI::ProceedToConstruction() {
  if (leaving_) return;
  leaving_ = true;

  if (BuildingData* data = BuildingData::Instance()) {
    // The construction is the type this window priced and showed; a type button clicked while the
    // window was open must not turn it into another type, or into none at all.
    data->selectedBuildingTypeIndex = buildingTypeIndex;
    data->blockCount = blocks;
    data->expectedPopulation = expectedPopulation;
  }

  PreferenceStore& prefs = Prefs(world());
  prefs.SetInt(BlocksPrefKey, blocks);
  const int32_t count = Numbers::SaturatingAdd(prefs.GetInt(ConstructionCountKey, 0), 1);
  prefs.SetInt(ConstructionCountKey, count);

  const int32_t period = world().random().Range(kAdPeriodLow, kAdPeriodHighExcluded);
  if (count % period == 0) {
    // Shows the loaded advertisement, if any; the scene load below does not wait for it.
    if (InterstitialAds* ads = InterstitialAds::Instance()) ads->Show();
  }

  prefs.Save();
  world().LoadScene(SceneNames::kConstructionScene);
}

}  // namespace sky
