#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class PreferenceStore;

// The city's records, kept in the preference store (so they are saved, exported and imported with the
// rest of it): the tallest tower, the best quality, the longest run of Perfect drops, the buildings
// built, the largest population and the days played. Each is the best value ever entered; a value read
// from a damaged store that is below 0 reads as 0.
class RecordBook {
 public:
  enum class Record { TallestTower, BestQuality, PerfectRun, BuildingsBuilt, LargestPopulation, DaysPlayed };
  static constexpr Record kAll[] = {Record::TallestTower,   Record::BestQuality,       Record::PerfectRun,
                                    Record::BuildingsBuilt, Record::LargestPopulation, Record::DaysPlayed};
  // A tower's quality counts for the record only from this many blocks standing: two blocks in line
  // are no feat.
  static constexpr int32_t kQualityMinBlocks = 5;

  // What one finished tower (or a paused one whose result is confirmed) shows.
  struct TowerFigures {
    int32_t blocksStanding = 0;
    int32_t quality = 0;
    int32_t perfectRun = 0;
  };
  // A record that a value went past: what it was before and what it is now.
  struct Beaten {
    Record record = Record::TallestTower;
    int32_t was = 0;
    int32_t now = 0;
  };

  static const char* KeyOf(Record record);
  // "Tallest tower", for the records window and the result's moment.
  static std::string_view CaptionOf(Record record);
  // The value as the player reads it: "18 blocks", "97%", "1240".
  static std::string ValueText(Record record, int32_t value);
  // "Tallest tower: 18 blocks (was 15)".
  static std::string BeatenText(const Beaten& beaten);

  static int32_t Get(const PreferenceStore& prefs, Record record);
  // Keeps `value` when it is above the record; true when it was. Writes without flushing.
  static bool Raise(PreferenceStore& prefs, Record record, int32_t value);
  // Raises the tower's three records; lists the ones it beat that had been set before (a first value
  // beats nothing). Writes without flushing.
  static std::vector<Beaten> EnterTower(PreferenceStore& prefs, const TowerFigures& tower);
  // One more building confirmed into the city. Writes without flushing.
  static void CountBuilding(PreferenceStore& prefs);
};

}  // namespace sky
