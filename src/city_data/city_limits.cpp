#include "city_data/city_limits.h"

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

}  // namespace sky
