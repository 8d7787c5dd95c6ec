#include "app/records_dump_members.h"

#include "app/state_dump.h"
#include "city_data/play_days.h"
#include "city_data/record_book.h"
#include "city_data/tower_of_the_day.h"
#include "construction/perfect_streak.h"
#include "construction/tower_records.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"

namespace sky {
namespace {

const char* NameOf(RecordBook::Record record) {
  switch (record) {
    case RecordBook::Record::TallestTower:
      return "tallestTower";
    case RecordBook::Record::BestQuality:
      return "bestQuality";
    case RecordBook::Record::PerfectRun:
      return "perfectRun";
    case RecordBook::Record::BuildingsBuilt:
      return "buildingsBuilt";
    case RecordBook::Record::LargestPopulation:
      return "largestPopulation";
    case RecordBook::Record::DaysPlayed:
      return "daysPlayed";
  }
  return "";
}

nlohmann::json Daily(World& world, const PreferenceStore& prefs) {
  const int32_t today = PlayDays::DayOf(world.clock().Now());
  const TowerOfTheDay* daily = TowerOfTheDay::Instance();
  const TowerOfTheDay::Plan plan = TowerOfTheDay::PlanFor(today, daily ? daily->typeCount : 1);
  int32_t bestBlocks = 0, bestQuality = 0;
  TowerOfTheDay::BestOn(prefs, today, &bestBlocks, &bestQuality);
  return {{"day", today},
          {"date", TowerOfTheDay::DateText(today)},
          {"typeIndex", plan.typeIndex},
          {"blocks", plan.blocks},
          {"played", TowerOfTheDay::PlayedOn(prefs, today)},
          {"streak", TowerOfTheDay::StreakOn(prefs, today)},
          {"bestBlocks", bestBlocks},
          {"bestQuality", bestQuality},
          {"practising", TowerOfTheDay::Practising()}};
}

nlohmann::json Tower() {
  const TowerRecords* records = TowerRecords::Instance();
  const PerfectStreak* streak = PerfectStreak::Instance();
  if (!records && !streak) return nullptr;
  nlohmann::json tower = {{"entered", records && records->entered()}};
  nlohmann::json beaten = nlohmann::json::array();
  if (records)
    for (const RecordBook::Beaten& b : records->beaten()) beaten.push_back(RecordBook::BeatenText(b));
  tower["beaten"] = beaten;
  tower["perfectRun"] = streak ? streak->current() : 0;
  tower["longestPerfectRun"] = streak ? streak->longest() : 0;
  return tower;
}

nlohmann::json Bests(World& world) {
  const PreferenceStore& prefs = world.System<StorageSystem>().prefs();
  nlohmann::json records = nlohmann::json::object();
  for (RecordBook::Record record : RecordBook::kAll) records[NameOf(record)] = RecordBook::Get(prefs, record);
  records["daily"] = Daily(world, prefs);
  records["tower"] = Tower();
  return records;
}

}  // namespace

void RecordsDumpMembers::Add(StateDump& dump) {
  dump.Set("bests", Bests);
}

}  // namespace sky
