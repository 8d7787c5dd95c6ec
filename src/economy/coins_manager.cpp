#include "economy/coins_manager.h"

#include <chrono>
#include <optional>
#include <string>

#include "city_data/building_data.h"
#include "city_data/game_data_manager.h"
#include "economy/ui_credit_manager.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

// The city's records, through the access point the rest of the planning scene uses.
const BuildingData* City() {
  if (const GameDataManager* manager = GameDataManager::Instance()) return manager->Data();
  return BuildingData::Instance();
}

}  // namespace

void CoinsManager::OnCreate() {
  ClaimInstance(*this, /*persistent=*/false);
}

void CoinsManager::OnStart() {
  if (Instance() != this) return;
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  if (prefs.HasKey(FirstLaunchKey)) {
    Coins = prefs.GetInt(CoinsKey, PreferenceKeys::kDefaultCoins);
    // Pays for the time the game was closed (or this scene was not loaded).
    UpdateIncome();
  } else {
    Coins = kFirstLaunchCoins;
    prefs.SetInt(FirstLaunchKey, 1);
    prefs.SetInt(CoinsKey, Coins);
    prefs.SetString(LastIncomeTimeKey, Culture::FormatDateTime(world().clock().Now()));
    prefs.Save();
  }
  UpdateUI();
}

void CoinsManager::OnUpdate() {
  incomeTimer += world().time().deltaTime;
  if (incomeTimer >= incomeInterval) {
    UpdateIncome();
    // The part above one interval is dropped: the stored clock, not this timer, measures the income.
    incomeTimer = 0.0f;
  }
}

void CoinsManager::UpdateIncome() {
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  const UtcTime now = world().clock().Now();
  const std::string stored =
      prefs.HasKey(LastIncomeTimeKey) ? prefs.GetString(LastIncomeTimeKey) : Culture::FormatDateTime(now);
  const std::optional<UtcTime> parsed = Culture::ParseDateTime(stored);
  if (!parsed) {
    // A damaged text counts as now: nothing is paid for it. It is replaced at once, because an elapsed
    // time measured from now on a clock that has not moved is 0, and nothing would ever replace it.
    prefs.SetString(LastIncomeTimeKey, Culture::FormatDateTime(now));
  }
  const UtcTime last = parsed.value_or(now);
  const float elapsed = static_cast<float>(std::chrono::duration<double>(now - last).count());

  // A stored time in the future (the clock was set back) pays nothing and keeps the stored time, so
  // no income is ever negative and none is paid twice once the clock catches up.
  if (elapsed > 0.0f) {
    float income = 0.0f;
    if (const BuildingData* city = City()) {
      for (const PlacedBuildingRecordPtr& record : city->placedBuildings) {
        if (record) income += EconomyRules::Income(*record, elapsed);
      }
    }
    if (Coins < 0) income *= 1.0f - debtPenaltyPercent;
    lastIncome = income;
    // However long the game was closed, the balance saturates instead of wrapping around.
    Coins = Numbers::SaturatingAdd(Coins, Numbers::RoundToInt(income));
    prefs.SetInt(CoinsKey, Coins);
    prefs.SetString(LastIncomeTimeKey, Culture::FormatDateTime(now));
    prefs.Save();
  }
  UpdateUI();
}

int32_t CoinsManager::CalculateTotalPopulation() {
  int32_t total = 0;
  if (const BuildingData* city = City()) {
    for (const PlacedBuildingRecordPtr& record : city->placedBuildings) {
      if (record) total = Numbers::SaturatingAdd(total, record->actualPopulation);
    }
  }
  UIText::SetText(popsText, Culture::FormatInt(total));
  return total;
}

void CoinsManager::UpdatePriceUI(int32_t price) {
  UIText::SetText(priceText, "Price: " + Culture::FormatInt(price));
}

void CoinsManager::SpendCoins(int32_t cost) {
  if (Coins < cost) {
    // The game's own callers test the balance first; anyone else is offered credit instead.
    if (UICreditManager* credit = UICreditManager::Instance()) credit->ShowCreditWindow(cost);
    return;
  }
  Coins = Numbers::SaturatingSubtract(Coins, cost);
  SaveCoins();
  UpdateUI();
}

void CoinsManager::TakeCredit(int32_t cost) {
  Coins = Numbers::SaturatingSubtract(Coins, cost);
  SaveCoins();
  UpdateUI();
  Log::Info("Взят кредит. Текущий баланс: " + Culture::FormatInt(Coins) +
            ", Штраф за долг: " + Culture::FormatFloat(debtPenaltyPercent * 100.0f) + "%");
}

void CoinsManager::RefundCoins(int32_t amount) {
  Coins = Numbers::SaturatingAdd(Coins, amount);
  SaveCoins();
  UpdateUI();
}

void CoinsManager::SaveCoins() {
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  prefs.SetInt(CoinsKey, Coins);
  prefs.Save();
}

void CoinsManager::ReplaceBalance(int32_t coins) {
  Coins = coins;
  SaveCoins();
  UpdateUI();
}

void CoinsManager::UpdateUI() {
  UIText::SetText(coinsText, Culture::FormatInt(Coins) + "   + " + Culture::FormatNumber(lastIncome, "0"));
  CalculateTotalPopulation();
}

}  // namespace sky
