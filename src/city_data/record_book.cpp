/*
 * Keeps the city's records as integers in the preference store and words them for the player.
 * KeyOf ties each record to its key, and Get is the reader that Raise, EnterTower and
 * CountBuilding share, so a negative stored value counts as 0 in all of them. EnterTower passes a
 * tower's figures through Raise and returns Beaten entries, which BeatenText turns into a line.
 */
#include "city_data/record_book.h"

#include <algorithm>

#include "city_data/preference_keys.h"
#include "platform/math/numbers.h"
#include "platform/storage/preference_store.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"

namespace sky {

const char* RecordBook::KeyOf(Record record) {
  switch (record) {
    case Record::TallestTower:
      return PreferenceKeys::kRecordTallestTower;
    case Record::BestQuality:
      return PreferenceKeys::kRecordBestQuality;
    case Record::PerfectRun:
      return PreferenceKeys::kRecordPerfectRun;
    case Record::BuildingsBuilt:
      return PreferenceKeys::kRecordBuildingsBuilt;
    case Record::LargestPopulation:
      return PreferenceKeys::kRecordLargestPopulation;
    case Record::DaysPlayed:
      return PreferenceKeys::kRecordDaysPlayed;
  }
  return PreferenceKeys::kRecordTallestTower;
}

std::string_view RecordBook::CaptionOf(Record record) {
  switch (record) {
    case Record::TallestTower:
      return Words::Text(WordId::kTallestTower);
    case Record::BestQuality:
      return Words::Text(WordId::kBestQuality);
    case Record::PerfectRun:
      return Words::Text(WordId::kPerfectRun);
    case Record::BuildingsBuilt:
      return Words::Text(WordId::kBuildingsBuilt);
    case Record::LargestPopulation:
      return Words::Text(WordId::kLargestPopulation);
    case Record::DaysPlayed:
      return Words::Text(WordId::kDaysPlayed);
  }
  return "";
}

std::string RecordBook::ValueText(Record record, int32_t value) {
  std::string number = Culture::FormatInt(value);
  switch (record) {
    case Record::TallestTower:
      return Words::Count(WordId::kBlocksCount, value);
    case Record::BestQuality:
      return number + "%";
    case Record::DaysPlayed:
      return Words::Count(WordId::kDaysCount, value);
    case Record::PerfectRun:
    case Record::BuildingsBuilt:
    case Record::LargestPopulation:
      return number;
  }
  return number;
}

std::string RecordBook::BeatenText(const Beaten& beaten) {
  // The old value goes in without its unit word, except the percent sign for quality: 18 blocks
  // after 15 gives "18 blocks" and a bare "15".
  return Words::Format(WordId::kRecordBeaten, CaptionOf(beaten.record), ValueText(beaten.record, beaten.now),
                       Culture::FormatInt(beaten.was) + (beaten.record == Record::BestQuality ? "%" : ""));
}

int32_t RecordBook::Get(const PreferenceStore& prefs, Record record) {
  return std::max(0, prefs.GetInt(KeyOf(record), 0));
}

bool RecordBook::Raise(PreferenceStore& prefs, Record record, int32_t value) {
  // An equal value does not count as a new record, and as Get returns at least 0, a value of 0 or
  // below is never stored.
  if (value <= Get(prefs, record)) return false;
  prefs.SetInt(KeyOf(record), value);
  return true;
}

std::vector<RecordBook::Beaten> RecordBook::EnterTower(PreferenceStore& prefs, const TowerFigures& tower) {
  std::vector<Beaten> beaten;
  const auto enter = [&](Record record, int32_t value) {
    // Read before Raise overwrites it. With 15 stored, 18 is listed as was 15, now 18; with
    // nothing stored, 18 is kept but not listed.
    const int32_t was = Get(prefs, record);
    if (Raise(prefs, record, value) && was > 0) beaten.push_back(Beaten{record, was, value});
  };
  enter(Record::TallestTower, tower.blocksStanding);
  // A tower of 4 blocks leaves this record alone whatever its quality.
  if (tower.blocksStanding >= kQualityMinBlocks) enter(Record::BestQuality, std::min(tower.quality, 100));
  enter(Record::PerfectRun, tower.perfectRun);
  return beaten;
}

void RecordBook::CountBuilding(PreferenceStore& prefs) {
  // Saturates, because a count wrapped to a negative number would read back as 0.
  prefs.SetInt(KeyOf(Record::BuildingsBuilt), Numbers::SaturatingAdd(Get(prefs, Record::BuildingsBuilt), 1));
}

}  // namespace sky
