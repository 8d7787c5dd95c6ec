#pragma once

namespace sky {

class StateDump;

// The "bests" dump member: the city's records by name (tallestTower, bestQuality, perfectRun,
// buildingsBuilt, largestPopulation, daysPlayed); daily, the tower of the day as the clock shows it
// (day, date, the plan's typeIndex and blocks, played, streak, bestBlocks, bestQuality, practising);
// tower, in a construction, what the tower has entered (entered, beaten: the moment's texts, the run
// of Perfect drops now and its longest); and the records window's open state comes with the windows.
class RecordsDumpMembers {
 public:
  static void Add(StateDump& dump);
};

}  // namespace sky
