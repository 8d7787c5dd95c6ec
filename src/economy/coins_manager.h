#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "city_data/coin_balance.h"
#include "city_data/preference_keys.h"
#include "economy/economy_rules.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/single_instance.h"
#include "platform/core/utc_clock.h"

namespace sky {

class UIText;

// The player's coin balance and everything counted in coins: the income the city's citizens earn every
// second (also while the game was closed), the expected population and price of a planned building,
// payments, and credit when a payment exceeds the balance. Lives in the planning scene only; each new
// one takes the balance from the stored "Coins", and every change made here is stored at once.
class CoinsManager : public ComponentOf<CoinsManager>,
                     public SingleInstance<CoinsManager>,
                     public CoinBalance {
 public:
  // One coin per 600 citizens per second, at 100% quality in building type 0 (the economy's rule).
  static constexpr float IncomePerCitizenPerSecond = EconomyRules::kIncomePerCitizenPerSecond;
  // Seconds between income updates while the scene runs.
  static constexpr float incomeInterval = 1.0f;
  static constexpr const char* CoinsKey = PreferenceKeys::kCoins;
  static constexpr const char* FirstLaunchKey = PreferenceKeys::kFirstLaunch;
  static constexpr const char* LastIncomeTimeKey = PreferenceKeys::kLastIncomeTime;
  // The balance of a brand-new game.
  static constexpr int32_t kFirstLaunchCoins = 500;

  // The balance; negative after a credit. Writing it neither stores nor shows it (SaveCoins, UpdateUI).
  int32_t Coins = 0;
  Ref<UIText> coinsText;   // the balance
  Ref<UIText> incomeText;  // optional: the city's income, per minute as every window shows an income
  Ref<UIText> priceText;   // optional: price of the building being planned
  Ref<UIText> popsText;    // population of the city
  // Share of the income withheld while the balance is negative, as a fraction (0.2 is 20%).
  float debtPenaltyPercent = 0.2f;
  float incomeTimer = 0.0f;  // seconds since the last per-frame income update
  // After the debt penalty, before rounding: what the first update of the scene paid for the time
  // away, and from then on the income of one second, measured over the last update.
  float lastIncome = 0.0f;

  // Credits the income of the time since the last update, up to the last whole second of the clock,
  // and refreshes the labels. The first update of a scene measures from the stored "LastIncomeTime",
  // every later one from where the update before it stopped; the part of a coin that rounding leaves
  // is carried to the next update.
  void UpdateIncome();
  // The city's population; also shown in popsText.
  int32_t CalculateTotalPopulation();
  // What the city earns in a minute as the balance stands: the sum of its buildings' incomes, less
  // the debt penalty while the balance is negative.
  float IncomePerMinute() const;
  // "+12.5 / min", as incomeText shows it.
  static std::string IncomeLabel(float perMinute);
  static int32_t CalculateExpectedPopulation(int32_t blocks) {
    return EconomyRules::ExpectedPopulation(blocks);
  }
  static int32_t CalculateBuildingPrice(int32_t population) {
    return EconomyRules::BuildingPrice(population);
  }
  // "Price: {0}" in priceText, when it is linked.
  void UpdatePriceUI(int32_t price);
  // Pays when the balance covers the cost; otherwise opens the credit window for it and pays nothing.
  void SpendCoins(int32_t cost);
  // Pays even below zero, stores and shows the balance, and logs the credit.
  void TakeCredit(int32_t cost);
  // Writes "Coins" and flushes the preference store.
  void SaveCoins();
  // Balance with the last income, and the population.
  void UpdateUI();
  // Sets the balance, stores and shows it (a stage advance).
  void ReplaceBalance(int32_t coins);
  bool HasEnoughCoins(int32_t cost) const { return Coins >= cost; }
  // Adds to the balance, stores and shows it.
  void RefundCoins(int32_t amount);
  // Before this manager's set-up has read the stored balance, into the stored balance, which it then
  // reads.
  void AddToBalance(int32_t coins) override;
  static float GetIncomePerCitizenPerSecond() { return IncomePerCitizenPerSecond; }

  void OnCreate() override;
  void OnSetUp() override;
  void OnFrame() override;

 private:
  // The time this update measures from; nothing when the stored time is unreadable (then it counts
  // as now, and is replaced).
  std::optional<UtcTime> IncomeMeasuredFrom(UtcTime now);
  // What the city earns in `seconds`, after the debt penalty.
  float CityIncome(float seconds) const;
  // The whole coins of a running update's income, with what earlier updates left over.
  int32_t PayRunningIncome(float income);

  // The whole second the last update that measured an elapsed time of zero or more paid up to.
  std::optional<UtcTime> lastUpdate_;
  // The part of a coin earned by the running updates and not yet paid.
  double unpaidIncome_ = 0.0;
  // The set-up step has taken the stored balance.
  bool started_ = false;
};

}  // namespace sky
