/*
 * Brings a stored stage into 0 to lastStage and derives the grid size and type count from it; the
 * refusal text and the record limits both rest on that same clamped stage.
 */
#include "city_data/city_limits.h"

#include <algorithm>

#include "platform/math/numbers.h"
#include "platform/text/culture.h"

namespace sky {

int32_t CityLimits::PlayedStage(int32_t stored) const {
  return stored < 0 ? 0 : (stored > lastStage ? lastStage : stored);
}

std::string CityLimits::StageRefusal(int32_t stored) const {
  const int32_t played = PlayedStage(stored);
  if (played == stored) return {};
  return "stored stage " + Culture::FormatInt(stored) + " is out of range, using " +
         Culture::FormatInt(played);
}

RecordLimits CityLimits::AtStage(int32_t stored) const {
  RecordLimits limits = records;
  const int32_t stage = PlayedStage(stored);
  // With a first size of 5 and a widest of 10, stage 3 gives 8 and stage 7 gives 10.
  if (firstGridSize > 0)
    limits.gridSize = std::min(limits.gridSize, Numbers::SaturatingAdd(firstGridSize, stage));
  if (firstTypeCount > 0)
    limits.typeCount = std::min(limits.typeCount, Numbers::SaturatingAdd(firstTypeCount, stage));
  return limits;
}

}  // namespace sky
