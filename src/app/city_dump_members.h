#pragma once

namespace sky {

class StateDump;

// The dump members of the city data: "records" (every record of the city with its nine fields, in
// list order) and "pending" (BuildingData's pending-construction fields). Null without city data.
class CityDumpMembers {
 public:
  static void Add(StateDump& dump);
};

}  // namespace sky
