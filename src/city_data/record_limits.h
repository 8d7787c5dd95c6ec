#pragma once

#include <cstdint>
#include <string>

#include "city_data/placed_building_record.h"

namespace sky {

// What a record of the city may hold: a type the city has unlocked, a cell of its grid, and quality,
// block count and populations in the ranges the game can produce (never more citizens than planned,
// nor than its blocks house). The numbers belong to other parts of the game (the catalogue, the
// stages, the block field), so the scene that makes the city data fills them in; left as they are,
// they only refuse negative values and a population above the plan.
struct RecordLimits {
  static constexpr int32_t kNoLimit = 2147483647;
  int32_t typeCount = kNoLimit;      // types 0 to typeCount - 1
  int32_t gridSize = kNoLimit;       // cells 0 to gridSize - 1 on each side
  int32_t maxBlocks = kNoLimit;      // block count 0 to maxBlocks
  int32_t maxPopulation = kNoLimit;  // expected and actual population 0 to maxPopulation
  // Citizens a block houses: the actual population is at most this many per block of the record.
  // 0: no such limit.
  float citizensPerBlock = 0.0f;
  static constexpr int32_t kMaxQuality = 100;

  // Why the record breaks a limit ("quality 250 is not from 0 to 100"), or empty when it keeps them.
  std::string Refusal(const PlacedBuildingRecord& record) const;
};

}  // namespace sky
