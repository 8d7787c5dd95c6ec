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

// The most citizens `blocks` blocks house. The game counts them in floats, so at counts beyond a
// float's whole numbers its figure may lie a little above the exact product; that much is allowed.
double HousedBy(int32_t blocks, float perBlock) {
  const double exact = static_cast<double>(blocks) * static_cast<double>(perBlock);
  return exact * (1.0 + 1e-6);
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
  if (!Within(r.actualPopulation, 0, r.expectedPopulation))
    return OutOf("actualPopulation", r.actualPopulation, 0, r.expectedPopulation);
  if (citizensPerBlock > 0.0f &&
      static_cast<double>(r.actualPopulation) > HousedBy(r.blockCount, citizensPerBlock))
    return "actualPopulation " + std::to_string(r.actualPopulation) + " is more than " +
           std::to_string(r.blockCount) + (r.blockCount == 1 ? " block houses" : " blocks house");
  return {};
}

}  // namespace sky
