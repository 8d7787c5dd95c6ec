#include "economy/economy_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "city_data/placed_building_record.h"

namespace sky {
namespace {

TEST(EconomyRules, ConfirmationCoinsAreRootThreeTimesThePopulationRoundedDown) {
  struct Case {
    int32_t population, coins;
  };
  const Case cases[] = {
      {77, 133},           // 133.37
      {80, 138},           // 138.56: rounded down, where the price of the same building rounds to 139
      {1, 1},              // 1.73
      {0, 0},              // nothing
      {INT_MAX, INT_MAX},  // saturates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.population);
    EXPECT_EQ(EconomyRules::ConfirmationCoins(c.population), c.coins);
  }
  EXPECT_EQ(EconomyRules::BuildingPrice(80), 139);
}

TEST(EconomyRules, IncomeFollowsQualityPopulationTypeAndTime) {
  struct Case {
    int32_t quality, population, type;
    float seconds, income;
  };
  const Case cases[] = {
      {100, 100, 0, 3600.0f, 600.0f},       // a sixth of a coin a second
      {80, 1000, 0, 1.0f, 1.3333334f},      //
      {80, 1000, 0, 1.5f, 2.0f},            //
      {77, 77, 0, 60.0f, 5.929f},           // the result window's 5.93 / min
      {100, 250, 1, 60.0f, 50.0f},          // type index 1 earns twice
      {50, 600, 8, 60.0f, 270.0f},          // type index 8 nine times
      {0, 1000, 3, 60.0f, 0.0f},            // no quality, no income
      {100, 1, INT_MAX, 1.0f, 3579139.5f},  // a damaged type index does not overflow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.population);
    EXPECT_NEAR(EconomyRules::Income(c.quality, c.population, c.type, c.seconds), c.income,
                std::abs(c.income) * 1e-5f);
  }
}

TEST(EconomyRules, TheMinuteShownIsTheMinuteCredited) {
  // The windows show a minute of income; the coin manager credits it second by second or all at once.
  const int32_t populations[] = {0, 1, 72, 77, 80, 1234, 250000};
  for (const int32_t population : populations) {
    for (int32_t type = 0; type < 9; ++type) {
      PlacedBuildingRecord record;
      record.quality = 77;
      record.actualPopulation = population;
      record.buildingTypeIndex = type;
      const float minute = EconomyRules::IncomePerMinute(record);
      EXPECT_FLOAT_EQ(minute, EconomyRules::Income(record, 60.0f));
      EXPECT_FLOAT_EQ(minute, EconomyRules::Income(record, 1.0f) * 60.0f);
    }
  }
}

TEST(EconomyRules, MaxBlocksIsTheLastCountWhosePopulationAndPriceFit) {
  const int32_t max = EconomyRules::MaxBlocks();
  // The price, not the population, runs out first: about 2^31 / (10 x root 3) blocks.
  EXPECT_NEAR(static_cast<double>(max), 2147483647.0 / (10.0 * std::sqrt(3.0)), 2.0);
  const int32_t population = EconomyRules::ExpectedPopulation(max);
  EXPECT_NEAR(static_cast<double>(population), static_cast<double>(max) * 10.0, 128.0);
  // Near 2^31 a float steps by 128: the last price below the saturation.
  EXPECT_EQ(EconomyRules::BuildingPrice(population), INT_MAX - 127);
  // One block more and the price saturates.
  EXPECT_EQ(EconomyRules::BuildingPrice(EconomyRules::ExpectedPopulation(max + 1)), INT_MAX);
}

}  // namespace
}  // namespace sky
