#pragma once

#include <cstdint>
#include <string>

#include "city_data/record_limits.h"

namespace sky {

// What a whole city may hold: its records within the record limits, and a stage the stages can reach.
// Filled in by the scenes, which know the catalogue and the stages; the start and an import check a
// city against the same limits, with the same lines.
struct CityLimits {
  RecordLimits records;
  int32_t lastStage = RecordLimits::kNoLimit;  // stage indices 0 to lastStage

  // The stage a city that stored `stored` plays: the nearest one it can have reached.
  int32_t PlayedStage(int32_t stored) const;
  // "stored stage 120 is out of range, using 9", or empty when the city can have reached `stored`.
  std::string StageRefusal(int32_t stored) const;
};

}  // namespace sky
