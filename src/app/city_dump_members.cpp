/*
 * Turns the city data into two JSON members of a state dump. Add passes the functions themselves,
 * and each one looks up BuildingData::Instance() on its own call, so no pointer to the city data
 * is kept here.
 */
#include "app/city_dump_members.h"

#include "app/state_dump.h"
#include "city_data/building_data.h"

namespace sky {
namespace {

nlohmann::json Records(World&) {
  const BuildingData* data = BuildingData::Instance();
  if (!data) return nullptr;
  // Made an array at once, so a city without buildings gives [] while null is left to mean that
  // there is no city data.
  nlohmann::json list = nlohmann::json::array();
  for (const PlacedBuildingRecordPtr& record : data->placedBuildings) {
    // Empty slots are left out, so a position in the dump can be lower than the record's index in
    // placedBuildings.
    if (!record) continue;
    const PlacedBuildingRecord& r = *record;
    list.push_back({{"buildingTypeIndex", r.buildingTypeIndex},
                    {"gridX", r.gridX},
                    {"gridZ", r.gridZ},
                    {"blockCount", r.blockCount},
                    {"quality", r.quality},
                    {"expectedPopulation", r.expectedPopulation},
                    {"actualPopulation", r.actualPopulation},
                    {"coins", r.coins},
                    {"pendingCost", r.pendingCost}});
  }
  return list;
}

nlohmann::json Pending(World&) {
  const BuildingData* data = BuildingData::Instance();
  if (!data) return nullptr;
  return {{"selectedBuildingTypeIndex", data->selectedBuildingTypeIndex},
          {"selectedGridX", data->selectedGridX},
          {"selectedGridY", data->selectedGridY},
          {"blockCount", data->blockCount},
          {"expectedPopulation", data->expectedPopulation},
          {"pendingCost", data->pendingCost}};
}

}  // namespace

void CityDumpMembers::Add(StateDump& dump) {
  dump.Set("records", Records);
  dump.Set("pending", Pending);
}

}  // namespace sky
