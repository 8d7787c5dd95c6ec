#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "city_data/placed_building_record.h"
#include "city_data/record_limits.h"

namespace sky {

// The text of a save file ("buildings.json") and what the game takes from it. Parsing touches no
// live object and no disk, so any city text can be checked: the save file at start, or one that a
// player hands in.
class CityFile {
 public:
  struct Parsed {
    // The text is no city at all: not JSON (the reader's error in `reason`), or JSON that is not an
    // object or whose "list" is not a list. Nothing else below is filled then.
    enum class Kind { City, NotJson, NotACity };
    Kind kind = Kind::City;
    std::string reason;
    std::vector<PlacedBuildingRecordPtr> records;
    int32_t pendingCost = 0;
    // One line for each thing read and left out (a record, a member), naming it and saying why.
    std::vector<std::string> dropped;
  };

  // Keeps a record only when each member is exactly a 32-bit integer (the two unused ones, "coins"
  // and "pendingCost", may be absent), it keeps the limits, and its cell is free: of records on one
  // cell the first is kept. A "pendingCost" that is not an integer reads as 0. A missing "list" is an
  // empty city.
  static Parsed Parse(std::string_view text, const RecordLimits& limits);

  // "list" and "pendingCost", pretty-printed, the record members in field order.
  static std::string Format(const std::vector<PlacedBuildingRecordPtr>& records, int32_t pendingCost);
};

}  // namespace sky
