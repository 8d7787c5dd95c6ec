#pragma once

#include <cstdint>
#include <string>

#include "city_data/record_limits.h"

namespace sky {

// What a whole city may hold: a stage the stages can reach, and records within the record limits of
// its stage (the grid and the types that stage has unlocked). Filled in by the scenes, which know the
// catalogue and the stages; the start and an import check a city against the same limits, with the
// same lines.
struct CityLimits {
  // The widest limits of all: the largest grid, every type of the catalogue.
  RecordLimits records;
  int32_t lastStage = RecordLimits::kNoLimit;  // stage indices 0 to lastStage
  // The grid's side and the types unlocked at stage 0; each stage adds one to both. 0: every stage
  // has the widest limits.
  int32_t firstGridSize = 0;
  int32_t firstTypeCount = 0;

  // The stage a city that stored `stored` plays: the nearest one it can have reached.
  int32_t PlayedStage(int32_t stored) const;
  // "stored stage 120 is out of range, using 9", or empty when the city can have reached `stored`.
  std::string StageRefusal(int32_t stored) const;
  // The record limits of a city that stored `stored` as its stage.
  RecordLimits AtStage(int32_t stored) const;
};

}  // namespace sky
