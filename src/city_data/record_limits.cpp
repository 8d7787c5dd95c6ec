#include "city_data/record_limits.h"

namespace sky {
namespace {

std::string OutOf(const char* what, int32_t value, int64_t low, int64_t high) {
  return std::string(what) + " " + std::to_string(value) + " is not from " + std::to_string(low) + " to " +
         std::to_string(high);
}

bool Within(int32_t value, int64_t low, int64_t high) {
  return value >= low && value <= high;
}

}  // namespace

std::string RecordLimits::Refusal(const PlacedBuildingRecord& r) const {
  const int64_t lastType = static_cast<int64_t>(typeCount) - 1;
  const int64_t lastCell = static_cast<int64_t>(gridSize) - 1;
  if (!Within(r.buildingTypeIndex, 0, lastType)) return OutOf("type", r.buildingTypeIndex, 0, lastType);
  if (!Within(r.gridX, 0, lastCell)) return OutOf("gridX", r.gridX, 0, lastCell);
  if (!Within(r.gridZ, 0, lastCell)) return OutOf("gridZ", r.gridZ, 0, lastCell);
  if (!Within(r.quality, 0, kMaxQuality)) return OutOf("quality", r.quality, 0, kMaxQuality);
  if (!Within(r.blockCount, 0, maxBlocks)) return OutOf("blockCount", r.blockCount, 0, maxBlocks);
  if (!Within(r.expectedPopulation, 0, maxPopulation))
    return OutOf("expectedPopulation", r.expectedPopulation, 0, maxPopulation);
  if (!Within(r.actualPopulation, 0, maxPopulation))
    return OutOf("actualPopulation", r.actualPopulation, 0, maxPopulation);
  return {};
}

}  // namespace sky
