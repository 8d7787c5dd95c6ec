#include "economy/economy_rules.h"

#include <cmath>
#include <limits>

#include "city_data/placed_building_record.h"
#include "platform/math/numbers.h"
#include "platform/text/culture.h"

namespace sky {
namespace {

// Whether a float result rounds to an integer inside the int32 range, i.e. without saturating.
bool FitsInt32(float value, bool roundDown) {
  const double rounded = roundDown ? std::floor(static_cast<double>(value))
                                   : Numbers::RoundHalfToEven(static_cast<double>(value));
  return rounded >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
         rounded <= static_cast<double>(std::numeric_limits<int32_t>::max());
}

float PopulationOf(int32_t blocks) {
  return static_cast<float>(blocks) * EconomyRules::kCitizensPerBlock;
}

float PriceOf(int32_t population) {
  return static_cast<float>(population) * EconomyRules::kSqrt3;
}

bool PurchaseFits(int32_t blocks) {
  const float population = PopulationOf(blocks);
  return FitsInt32(population, false) && FitsInt32(PriceOf(Numbers::RoundToInt(population)), false);
}

}  // namespace

int32_t EconomyRules::ExpectedPopulation(int32_t blocks) {
  return Numbers::RoundToInt(PopulationOf(blocks));
}

int32_t EconomyRules::BuildingPrice(int32_t population) {
  return Numbers::RoundToInt(PriceOf(population));
}

int32_t EconomyRules::ConfirmationCoins(int32_t population) {
  return Numbers::FloorToInt(PriceOf(population));
}

float EconomyRules::Income(int32_t quality, int32_t population, int32_t typeIndex, float seconds) {
  // The type factor is formed in 64 bits so that the largest index cannot overflow.
  const float typeFactor = static_cast<float>(static_cast<int64_t>(typeIndex) + 1);
  return (static_cast<float>(quality) / 100.0f) *
         ((static_cast<float>(population) * kIncomePerCitizenPerSecond) * seconds) * typeFactor;
}

float EconomyRules::Income(const PlacedBuildingRecord& record, float seconds) {
  return Income(record.quality, record.actualPopulation, record.buildingTypeIndex, seconds);
}

float EconomyRules::IncomePerMinute(int32_t quality, int32_t population, int32_t typeIndex) {
  return Income(quality, population, typeIndex, 1.0f) * kSecondsPerMinute;
}

float EconomyRules::IncomePerMinute(const PlacedBuildingRecord& record) {
  return IncomePerMinute(record.quality, record.actualPopulation, record.buildingTypeIndex);
}

std::string EconomyRules::PerMinuteText(float perMinute) {
  const float size = std::fabs(perMinute);
  // A small income keeps a figure that is not zero: two decimals below a twentieth, a bound below a
  // hundredth.
  if (size > 0.0f && size < 0.005f)
    return std::string(perMinute > 0.0f ? "< 0.01" : "> \u22120.01") + kPerMinuteSuffix.str();
  return Culture::FormatFixed(perMinute, size > 0.0f && size < 0.05f ? 2 : 1) + kPerMinuteSuffix.str();
}

int32_t EconomyRules::MaxBlocks() {
  // The largest count that still fits, by bisection: the population and the price grow with the
  // count, so every count up to it fits and none above it does.
  static const int32_t max = [] {
    int32_t fits = 0;
    int32_t overflows = std::numeric_limits<int32_t>::max();
    while (overflows - fits > 1) {
      const int32_t middle = fits + (overflows - fits) / 2;
      (PurchaseFits(middle) ? fits : overflows) = middle;
    }
    return fits;
  }();
  return max;
}

}  // namespace sky
