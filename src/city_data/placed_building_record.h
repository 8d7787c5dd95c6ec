#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace sky {

// One finished building of the city. Records are reference objects: the city's list owns them through
// shared pointers, other code holds the same pointer (never a copy), and two records with equal fields
// are still two different buildings. The field order is the member order of the save file.
struct PlacedBuildingRecord {
  int32_t buildingTypeIndex = 0;  // counted from 0; shown to the player as this + 1
  int32_t gridX = 0;
  int32_t gridZ = 0;  // filled from BuildingData::selectedGridY
  int32_t blockCount = 0;
  int32_t quality = 0;             // percent, 0 to 100
  int32_t expectedPopulation = 0;  // 10 citizens per planned block
  int32_t actualPopulation = 0;    // what the finished building holds: income, confirmation coins
  int32_t coins = 0;               // never used, kept in the save file
  int32_t pendingCost = 0;         // never used in a record, kept in the save file
};

using PlacedBuildingRecordPtr = std::shared_ptr<PlacedBuildingRecord>;

// The city's list of records. A copy of the list holds copies of the records, null ones left out: no
// record is ever shared between two lists. A plain list of records converts to it.
class PlacedBuildingList : public std::vector<PlacedBuildingRecordPtr> {
 public:
  PlacedBuildingList() = default;
  PlacedBuildingList(std::vector<PlacedBuildingRecordPtr> records) : vector(std::move(records)) {}
  PlacedBuildingList(const PlacedBuildingList& other) : vector(CopiesOf(other)) {}
  PlacedBuildingList(PlacedBuildingList&&) noexcept = default;
  PlacedBuildingList& operator=(const PlacedBuildingList& other) {
    vector::operator=(CopiesOf(other));
    return *this;
  }
  PlacedBuildingList& operator=(PlacedBuildingList&&) noexcept = default;
  ~PlacedBuildingList() = default;

 private:
  static std::vector<PlacedBuildingRecordPtr> CopiesOf(const std::vector<PlacedBuildingRecordPtr>& records) {
    std::vector<PlacedBuildingRecordPtr> copies;
    copies.reserve(records.size());
    for (const PlacedBuildingRecordPtr& record : records)
      if (record) copies.push_back(std::make_shared<PlacedBuildingRecord>(*record));
    return copies;
  }
};

}  // namespace sky
