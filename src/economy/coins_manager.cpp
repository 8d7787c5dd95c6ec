#include "economy/coins_manager.h"

#include <algorithm>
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
#include "platform/text/words.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

// Income is paid up to whole seconds of the clock only: the stored time keeps whole seconds, and a
// fraction of a second paid now would be paid once more by the next start, which measures from the
// stored text. The fraction is paid by the next update instead, so no stretch of time is paid twice
// or never, across any number of starts.
UtcTime PaidUpTo(UtcTime now) {
  return std::chrono::floor<std::chrono::seconds>(now);
}

// The city's records, through the access point the rest of the planning scene uses.
const BuildingData* City() {
  if (const GameDataManager* manager = GameDataManager::Instance()) return manager->Data();
  return BuildingData::Instance();
}

}  // namespace

void CoinsManager::OnCreate() {
  ClaimInstance(*this, /*persistent=*/false);
}

void CoinsManager::OnSetUp() {
  if (Instance() != this) return;
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  if (prefs.HasKey(FirstLaunchKey)) {
    Coins = prefs.GetInt(CoinsKey, PreferenceKeys::kDefaultCoins);
    // Pays for the time the game was closed (or this scene was not loaded).
    UpdateIncome();
  } else {
    Coins = kFirstLaunchCoins;
    const UtcTime now = PaidUpTo(world().clock().Now());
    prefs.SetInt(FirstLaunchKey, 1);
    prefs.SetInt(CoinsKey, Coins);
    prefs.SetString(LastIncomeTimeKey, Culture::FormatDateTime(now));
    prefs.Save();
    lastUpdate_ = now;
  }
  started_ = true;
  UpdateUI();
}

void CoinsManager::OnFrame() {
  incomeTimer += world().time().deltaTime;
  if (incomeTimer >= incomeInterval) {
    UpdateIncome();
    // The part above one interval is dropped: the clock, not this timer, measures the income.
    incomeTimer = 0.0f;
  }
}

std::optional<UtcTime> CoinsManager::IncomeMeasuredFrom(UtcTime now) {
  // While the scene runs, from the previous update (the same second as the stored text).
  if (lastUpdate_) return lastUpdate_;
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  const std::string stored =
      prefs.HasKey(LastIncomeTimeKey) ? prefs.GetString(LastIncomeTimeKey) : Culture::FormatDateTime(now);
  if (const std::optional<UtcTime> parsed = Culture::ParseDateTime(stored)) return parsed;
  // A damaged text counts as now: nothing is paid for it, and it is replaced at once, so that the
  // next start measures from a time it can read.
  prefs.SetString(LastIncomeTimeKey, Culture::FormatDateTime(now));
  lastUpdate_ = now;
  return std::nullopt;
}

float CoinsManager::CityIncome(float seconds) const {
  float income = 0.0f;
  if (const BuildingData* city = City()) {
    for (const PlacedBuildingRecordPtr& record : city->placedBuildings) {
      if (record) income += EconomyRules::Income(*record, seconds);
    }
  }
  if (Coins < 0) income *= 1.0f - debtPenaltyPercent;
  return income;
}

int32_t CoinsManager::PayRunningIncome(float income) {
  // The whole coins earned; the fraction is carried to the next update, so that a small city earns
  // while the game runs too, and what the updates pay adds up to what the whole stretch earned.
  const double owed = unpaidIncome_ + static_cast<double>(income);
  const int32_t paid = Numbers::FloorToInt(owed);
  // A balance that saturates keeps no claim to coins it could not hold.
  unpaidIncome_ = std::clamp(owed - static_cast<double>(paid), 0.0, 1.0);
  return paid;
}

void CoinsManager::UpdateIncome() {
  const UtcTime now = PaidUpTo(world().clock().Now());
  const bool running = lastUpdate_.has_value();
  const UtcTime since = IncomeMeasuredFrom(now).value_or(now);
  const float elapsed = static_cast<float>(std::chrono::duration<double>(now - since).count());

  // A time in the future (the clock was set back) pays nothing and keeps the time measured from, so
  // no income is ever negative and none is paid twice once the clock catches up.
  if (elapsed > 0.0f) {
    const float income = CityIncome(elapsed);
    // While the scene runs the label shows a second's income, the same at every update of a steady
    // city however the updates fall; the first update shows what the time away earned.
    lastIncome = running ? income / elapsed : income;
    Coins = Numbers::SaturatingAdd(Coins, running ? PayRunningIncome(income) : Numbers::RoundToInt(income));
    PreferenceStore& prefs = world().System<StorageSystem>().prefs();
    prefs.SetInt(CoinsKey, Coins);
    prefs.SetString(LastIncomeTimeKey, Culture::FormatDateTime(now));
    prefs.Save();
  }
  if (elapsed >= 0.0f) lastUpdate_ = now;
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
  UIText::SetText(priceText, Words::Format(WordId::kPriceAmount, price));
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

void CoinsManager::AddToBalance(int32_t coins) {
  if (started_) {
    RefundCoins(coins);
    return;
  }
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  prefs.SetInt(CoinsKey,
               Numbers::SaturatingAdd(prefs.GetInt(CoinsKey, PreferenceKeys::kDefaultCoins), coins));
  prefs.Save();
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

float CoinsManager::IncomePerMinute() const {
  float sum = 0.0f;
  if (const BuildingData* city = City())
    for (const PlacedBuildingRecordPtr& record : city->placedBuildings)
      if (record) sum += EconomyRules::IncomePerMinute(*record);
  return Coins < 0 ? sum * (1.0f - debtPenaltyPercent) : sum;
}

std::string CoinsManager::IncomeLabel(float perMinute) {
  return "+" + EconomyRules::PerMinuteText(perMinute);
}

void CoinsManager::UpdateUI() {
  // The balance, and beside it the city's income in the unit and format of every window: the last
  // update's own amount is a second's worth, too small to read.
  UIText::SetText(coinsText, Culture::FormatInt(Coins));
  UIText::SetText(incomeText, IncomeLabel(IncomePerMinute()));
  CalculateTotalPopulation();
}

}  // namespace sky
