#pragma once

#include <cstdint>
#include <string>

#include "platform/text/word.h"

namespace sky {

struct PlacedBuildingRecord;

// The rules of the city's economy, each written once: how many citizens a block houses, what a
// building costs, what a citizen earns and what a confirmed building pays. Every window that shows a
// figure and every manager that moves coins asks here, so a figure on screen is the one that is paid.
// Formulas run in 32-bit floats in the order the game has always used; the results are rounded with
// the game's rounding rules and saturate at the int32 range.
struct EconomyRules {
  // The single-precision value nearest to the square root of 3: coins per citizen of a building's
  // price, and of the coins paid when a building is confirmed.
  static constexpr float kSqrt3 = 1.7320508f;
  static constexpr float kCitizensPerBlock = 10.0f;
  // One coin per 600 citizens per second, at 100% quality in building type 0.
  static constexpr float kIncomePerCitizenPerSecond = 1.0f / 600.0f;
  static constexpr float kSecondsPerMinute = 60.0f;

  // Citizens planned for a building of `blocks` blocks: blocks x 10, rounded to the nearest.
  static int32_t ExpectedPopulation(int32_t blocks);
  // Price of a building for `population` citizens: population x root 3, rounded to the nearest.
  static int32_t BuildingPrice(int32_t population);
  // Coins paid into the balance when a building of `population` citizens is confirmed: population x
  // root 3, rounded down.
  static int32_t ConfirmationCoins(int32_t population);

  // What one building earns in `seconds`, before any debt penalty:
  // (quality / 100) x ((population x income per citizen) x seconds) x (type index + 1).
  static float Income(int32_t quality, int32_t population, int32_t typeIndex, float seconds);
  static float Income(const PlacedBuildingRecord& record, float seconds);
  // The same for one minute, as the windows show it.
  static float IncomePerMinute(int32_t quality, int32_t population, int32_t typeIndex);
  static float IncomePerMinute(const PlacedBuildingRecord& record);

  // An income as every label shows it, per minute with one decimal: "12.5 / min". An income that is
  // not zero never reads as zero: below a tenth it shows two decimals, below a hundredth "< 0.01".
  static constexpr Word kPerMinuteSuffix{WordId::kPerMinuteSuffix};
  static std::string PerMinuteText(float perMinute);

  // The largest block count whose expected population and price both fit in an int32 without
  // saturating: beyond it the arithmetic of a purchase no longer holds.
  static int32_t MaxBlocks();
};

}  // namespace sky
