/*
 * Enters finished towers into a preference store and checks which records rise, which of them are
 * reported as beaten, and how they read as text. A tower goes in through EnterTower, which updates
 * the store and returns the beaten records, and Get reads the stored values back. The last test
 * puts damaged and extreme numbers straight into the store, to show that reading and counting cope
 * with them.
 */
#include "city_data/record_book.h"

#include <gtest/gtest.h>

#include <vector>

#include "city_data/preference_keys.h"
#include "platform/storage/preference_store.h"

namespace sky {
namespace {

using Record = RecordBook::Record;

TEST(RecordBook, ATowerRaisesOnlyTheRecordsItBeatsAndNamesThoseThatHadBeenSet) {
  struct Case {
    RecordBook::TowerFigures tower;
    std::vector<Record> beaten;
    int32_t tallest, quality, run;  // stored afterwards
  };
  const Case cases[] = {
      // A first tower sets every record and beats none.
      {{8, 90, 3}, {}, 8, 90, 3},
      {{6, 95, 5}, {Record::BestQuality, Record::PerfectRun}, 8, 95, 5},
      {{9, 80, 1}, {Record::TallestTower}, 9, 95, 5},
      // Equal is no record.
      {{9, 95, 5}, {}, 9, 95, 5},
      // Too few blocks standing for its quality to count.
      {{4, 100, 6}, {Record::PerfectRun}, 9, 95, 6},
      {{5, 100, 0}, {Record::BestQuality}, 9, 100, 6},
  };
  // One store serves the whole table, so each row starts from the records the rows above it left,
  // and the order of the rows matters.
  PreferenceStore prefs;
  for (const Case& c : cases) {
    const std::vector<RecordBook::Beaten> beaten = RecordBook::EnterTower(prefs, c.tower);
    std::vector<Record> names;
    for (const RecordBook::Beaten& b : beaten) names.push_back(b.record);
    // The vectors are compared in order, so the order in which EnterTower reports its records is
    // checked too: quality comes before the perfect run.
    EXPECT_EQ(names, c.beaten) << "tower of " << c.tower.blocksStanding;
    EXPECT_EQ(RecordBook::Get(prefs, Record::TallestTower), c.tallest);
    EXPECT_EQ(RecordBook::Get(prefs, Record::BestQuality), c.quality);
    EXPECT_EQ(RecordBook::Get(prefs, Record::PerfectRun), c.run);
  }
}

TEST(RecordBook, SaysWhatWasBeatenAndByHowMuch) {
  PreferenceStore prefs;
  RecordBook::EnterTower(prefs, {15, 80, 2});
  // Only the height beats the first tower: quality 70 is below 80 and a run of 1 below 2, so a
  // single entry comes back.
  const std::vector<RecordBook::Beaten> beaten = RecordBook::EnterTower(prefs, {18, 70, 1});
  ASSERT_EQ(beaten.size(), 1u);
  EXPECT_EQ(RecordBook::BeatenText(beaten[0]), "Tallest tower: 18 blocks (was 15)");
  EXPECT_EQ(RecordBook::ValueText(Record::BestQuality, 97), "97%");
  EXPECT_EQ(RecordBook::ValueText(Record::DaysPlayed, 1), "1 day");
  EXPECT_EQ(RecordBook::ValueText(Record::LargestPopulation, 1240), "1240");
}

TEST(RecordBook, ADamagedValueBelowZeroReadsAsNoRecordAndCountsOnFromZero) {
  PreferenceStore prefs;
  prefs.SetInt(PreferenceKeys::kRecordTallestTower, -40);
  prefs.SetInt(PreferenceKeys::kRecordBuildingsBuilt, -3);
  EXPECT_EQ(RecordBook::Get(prefs, Record::TallestTower), 0);
  // The stored -40 reads as 0, which means no record yet, so a tower of 3 sets the record without
  // being reported as beating one.
  EXPECT_TRUE(RecordBook::EnterTower(prefs, {3, 50, 0}).empty());
  EXPECT_EQ(RecordBook::Get(prefs, Record::TallestTower), 3);
  RecordBook::CountBuilding(prefs);
  EXPECT_EQ(RecordBook::Get(prefs, Record::BuildingsBuilt), 1);
  // At the largest int32_t the count stays where it is instead of overflowing.
  prefs.SetInt(PreferenceKeys::kRecordBuildingsBuilt, INT32_MAX);
  RecordBook::CountBuilding(prefs);
  EXPECT_EQ(RecordBook::Get(prefs, Record::BuildingsBuilt), INT32_MAX);
}

}  // namespace
}  // namespace sky
