#include "city_data/building_type_library.h"

#include <string>

#include "platform/core/log.h"

namespace sky {
namespace {

// Wraps by the list's own length. Callers pass type indices of 0 or more; a negative one would give a
// negative remainder, so it is refused instead.
Entity* Pick(const std::vector<Ref<Entity>>& list, int32_t idx, const char* what) {
  if (list.empty()) return nullptr;
  if (idx < 0) {
    Log::Error(std::string("BuildingTypeLibrary.") + what + ": negative building type index " +
               std::to_string(idx));
    return nullptr;
  }
  const auto n = static_cast<int64_t>(list.size());
  Entity* entry = list[static_cast<size_t>(static_cast<int64_t>(idx) % n)].get();
  return entry && !entry->destroyed() ? entry : nullptr;
}

}  // namespace

Entity* BuildingTypeLibrary::GetFirstBlock(int32_t idx) const {
  return Pick(firstBlocks, idx, "GetFirstBlock");
}

Entity* BuildingTypeLibrary::GetMiddleBlock(int32_t idx) const {
  return Pick(middleBlocks, idx, "GetMiddleBlock");
}

Entity* BuildingTypeLibrary::GetRoofBlock(int32_t idx) const {
  return Pick(roofBlocks, idx, "GetRoofBlock");
}

Entity* BuildingTypeLibrary::GetCompletedBuilding(int32_t idx) const {
  return Pick(completedBuildings, idx, "GetCompletedBuilding");
}

void BuildingTypeLibrary::OnCreate() {
  ClaimInstance(*this, /*persistent=*/true);
}

}  // namespace sky
