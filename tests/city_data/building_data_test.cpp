/*
 * Checks how BuildingData adds, removes, saves and loads the placed buildings, which stored
 * records it refuses, and how it gives back the coins of an interrupted construction. Most tests
 * make a CityTestWorld, add the component with AddCityData, act on it, and then compare the list
 * in memory, the save file, the stored preferences and the captured log. Adding the component
 * already reads the save file, so whatever that first load must see has to be written before; the
 * refund waits for the first Step. City limits are fields of the component, so the tests that need
 * them set them afterwards and load a second time. After Restart the component is added again and
 * the new reference is used.
 */
#include "city_data/building_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "city_data/game_data_manager.h"
#include "economy/coins_manager.h"
#include "platform/core/log.h"
#include "platform/storage/faulty_file_system.h"
#include "platform/storage/file_io.h"
#include "platform/storage/memory_file_system.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "support/city_test_world.h"

namespace sky {
namespace {

using testing::CityTestWorld;
using testing::ReadText;
using testing::WriteText;

// Takes the fields by position, in the same order as the save file. {0, 1, 1, 3, 90, 30, 27, 0, 0}
// is type 0 on cell 1,1 with 3 blocks, quality 90 and 27 of 30 expected citizens. Each call makes
// a new object, which matters wherever a test compares pointers.
PlacedBuildingRecordPtr MakeRecord(std::array<int32_t, 9> v) {
  auto r = std::make_shared<PlacedBuildingRecord>();
  r->buildingTypeIndex = v[0];
  r->gridX = v[1];
  r->gridZ = v[2];
  r->blockCount = v[3];
  r->quality = v[4];
  r->expectedPopulation = v[5];
  r->actualPopulation = v[6];
  r->coins = v[7];
  r->pendingCost = v[8];
  return r;
}

// The reverse of MakeRecord, in the same order. It compares records by value, while comparing the
// pointers themselves tells whether they are the same object.
std::array<int32_t, 9> Fields(const PlacedBuildingRecord& r) {
  return {r.buildingTypeIndex, r.gridX, r.gridZ,      r.blockCount, r.quality, r.expectedPopulation,
          r.actualPopulation,  r.coins, r.pendingCost};
}

// Both components sit on one entity, the manager added first. The save file, if there is one, has
// been read by the time this returns, so the caller cannot set limits for that first load.
BuildingData& AddCityData(World& world) {
  Entity& object = world.Create("CityData");
  object.Add<GameDataManager>();
  return object.Add<BuildingData>();
}

// Matches by prefix, since the rest of the name is not fixed here. It tells that a set-aside copy
// exists, not how many there are or what they hold; a test that cares about the bytes reads the
// copy itself.
bool HasUnreadableCopy(const CityTestWorld& city) {
  for (const std::string& name : city.Entries())
    if (name.rfind("buildings.json.unreadable-", 0) == 0) return true;
  return false;
}

// --- AddBuilding

TEST(BuildingData, AddBuildingPaysTheConfirmationCoinsIntoStoredCoins) {
  struct Case {
    int32_t coins;
    int32_t stored;
    int32_t expected;
  };
  // Worked sums: -200 + 133 = -67, and INT_MAX - 10 + 133 would pass the largest int32_t by 123,
  // so the balance has to stop at INT_MAX.
  const Case cases[] = {
      {133, 0, 133},                 // what a building of 77 citizens pays
      {0, 250, 250},                 // nothing added
      {133, -200, -67},              // a debt is paid down
      {133, INT_MAX - 10, INT_MAX},  // saturates instead of wrapping
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    CityTestWorld city;
    city.prefs().SetInt("Coins", c.stored);
    BuildingData& data = AddCityData(city.world());
    // The record holds 77 citizens in every case, yet the case that passes 0 coins adds nothing:
    // the payment is the second argument and is not worked out from the record.
    auto record = MakeRecord({0, 0, 0, 1, 100, 10, 77, 0, 0});
    data.AddBuilding(record, c.coins);
    EXPECT_EQ(city.prefs().GetInt("Coins"), c.expected);
    // Durable at once: the record is already in the save file.
    EXPECT_EQ(city.PrefsOnDisk().GetInt("Coins"), c.expected);
  }
}

// Adding checks neither for a taken cell nor for a record already in the list, so the same pointer
// can stand there twice. Duplicates are sorted out when the file is loaded.
TEST(BuildingData, AddBuildingAppendsWithoutTestsAndSaves) {
  CityTestWorld city;
  BuildingData& data = AddCityData(city.world());
  auto first = MakeRecord({0, 1, 1, 3, 90, 30, 27, 0, 0});
  auto sameCell = MakeRecord({1, 1, 1, 4, 80, 40, 32, 0, 0});
  data.AddBuilding(first, 0);
  data.AddBuilding(sameCell, 0);
  data.AddBuilding(first, 0);
  ASSERT_EQ(data.placedBuildings.size(), 3u);
  EXPECT_EQ(data.placedBuildings[0], first);
  EXPECT_EQ(data.placedBuildings[1], sameCell);
  EXPECT_EQ(data.placedBuildings[2], first);

  // The next load keeps the first of the records on one cell.
  city.Restart();
  // All three saved records stand on cell 1,1, so a single one is left.
  BuildingData& loaded = AddCityData(city.world());
  EXPECT_EQ(loaded.placedBuildings.size(), 1u);
}

TEST(BuildingData, AddBuildingRefusesNullRecordWithErrorLine) {
  CityTestWorld city;
  BuildingData& data = AddCityData(city.world());
  LogCapture log;
  // Even a payment of 0 would have to write the balance, so the absent "Coins" key below shows
  // that the call stops before it reaches the coins.
  data.AddBuilding(nullptr, 0);
  EXPECT_TRUE(data.placedBuildings.empty());
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_FALSE(city.prefs().HasKey("Coins"));
}

// --- RemoveBuilding

TEST(BuildingData, RemoveBuildingComparesIdentityAndTakesOnlyTheFirstEntry) {
  CityTestWorld city;
  BuildingData& data = AddCityData(city.world());
  // The two records stand on different cells, 0,0 and 2,2, so the reload at the end drops neither
  // for sharing a cell.
  auto a = MakeRecord({0, 0, 0, 3, 100, 30, 30, 0, 0});
  auto b = MakeRecord({1, 2, 2, 3, 100, 30, 30, 0, 0});
  data.AddBuilding(a, 0);
  data.AddBuilding(b, 0);
  // Lists the same object a second time, so that removing one entry can be told from removing
  // every match.
  data.AddBuilding(a, 0);

  // Equal fields, another object: nothing is removed, the file is still written.
  std::filesystem::remove(city.SaveFile());
  // A copy with equal fields matches no entry. The file was deleted just before, so finding it
  // again proves that the call saved even though the list did not change.
  data.RemoveBuilding(MakeRecord(Fields(*a)));
  EXPECT_EQ(data.placedBuildings, (std::vector<PlacedBuildingRecordPtr>{a, b, a}));
  EXPECT_TRUE(std::filesystem::exists(city.SaveFile()));

  // From a, b, a the first a goes and b, a stays in that order. The null call after it matches
  // nothing and leaves both entries.
  data.RemoveBuilding(a);
  EXPECT_EQ(data.placedBuildings, (std::vector<PlacedBuildingRecordPtr>{b, a}));
  data.RemoveBuilding(nullptr);
  EXPECT_EQ(data.placedBuildings.size(), 2u);

  city.Restart();
  BuildingData& loaded = AddCityData(city.world());
  // The reloaded order is b, then a, seen here as types 1 and 0, so the file was written from the
  // list as it stood after the removal.
  ASSERT_EQ(loaded.placedBuildings.size(), 2u);
  EXPECT_EQ(loaded.placedBuildings[0]->buildingTypeIndex, 1);
  EXPECT_EQ(loaded.placedBuildings[1]->buildingTypeIndex, 0);
}

// --- ClearSelection

TEST(BuildingData, ClearSelectionZeroesTheChoiceButKeepsCostAndCity) {
  CityTestWorld city;
  BuildingData& data = AddCityData(city.world());
  data.AddBuilding(MakeRecord({0, 0, 0, 3, 100, 30, 30, 0, 0}), 0);
  // Starts from -1 because the reset must give 0: code that reads the index after a clear sees
  // type 0, not a "nothing chosen" value.
  data.selectedBuildingTypeIndex = -1;
  data.selectedGridX = 3;
  data.selectedGridY = 4;
  data.blockCount = 7;
  data.expectedPopulation = 70;
  data.pendingCost = 300;
  data.ClearSelection();
  EXPECT_EQ(data.selectedBuildingTypeIndex, 0);  // not -1
  EXPECT_EQ(data.selectedGridX, 0);
  EXPECT_EQ(data.selectedGridY, 0);
  EXPECT_EQ(data.blockCount, 0);
  EXPECT_EQ(data.expectedPopulation, 0);
  // The price outlives the selection, so it can still be read after the choice has been cleared.
  EXPECT_EQ(data.pendingCost, 300);
  EXPECT_EQ(data.placedBuildings.size(), 1u);
}

// --- save file

TEST(BuildingData, SaveWritesPrettyListAndPendingCostInFieldOrder) {
  CityTestWorld city;
  BuildingData& data = AddCityData(city.world());
  data.pendingCost = 420;
  // Pushed straight into the list, past AddBuilding, so the SaveToJson call below is the one thing
  // here that writes this record.
  data.placedBuildings.push_back(MakeRecord({2, 3, 4, 5, 66, 50, 33, 0, 0}));
  data.SaveToJson();
  // Compares the whole text, so the member order, the four-space indent and the final line break
  // are all part of the format. The record's own pendingCost (0) and the city's (420) are separate
  // values under the same name at different levels.
  EXPECT_EQ(ReadText(city.SaveFile()),
            "{\n"
            "    \"list\": [\n"
            "        {\n"
            "            \"buildingTypeIndex\": 2,\n"
            "            \"gridX\": 3,\n"
            "            \"gridZ\": 4,\n"
            "            \"blockCount\": 5,\n"
            "            \"quality\": 66,\n"
            "            \"expectedPopulation\": 50,\n"
            "            \"actualPopulation\": 33,\n"
            "            \"coins\": 0,\n"
            "            \"pendingCost\": 0\n"
            "        }\n"
            "    ],\n"
            "    \"pendingCost\": 420\n"
            "}\n");
}

TEST(BuildingData, CityWithoutBuildingsSavesEmptyListAndLastPrice) {
  CityTestWorld city;
  BuildingData& data = AddCityData(city.world());
  auto only = MakeRecord({0, 0, 0, 3, 100, 30, 30, 0, 0});
  data.AddBuilding(only, 0);
  data.pendingCost = 275;  // set by the planning scene without saving
  // Removing the last building saves the whole city, so the price of 275 set a line earlier
  // reaches the file too. The empty list is written as [] on one line.
  data.RemoveBuilding(only);
  EXPECT_EQ(ReadText(city.SaveFile()), "{\n    \"list\": [],\n    \"pendingCost\": 275\n}\n");
}

TEST(BuildingData, SaveAndLoadGiveNewRecordsWithTheSameValuesInOrder) {
  CityTestWorld city;
  BuildingData& data = AddCityData(city.world());
  // The last row puts both ends of the 32-bit range through the file. It survives because no
  // limits are set in this test; under SmallLimits such a record would be dropped.
  const std::vector<std::array<int32_t, 9>> values = {
      {0, 0, 1, 3, 100, 30, 30, 0, 0},
      {1, 4, 2, 12, 77, 120, 92, 5, 6},
      {8, INT_MAX - 1, 0, INT_MAX, 0, INT_MAX, 0, INT_MIN, INT_MAX},
  };
  for (const auto& v : values) data.placedBuildings.push_back(MakeRecord(v));
  data.pendingCost = -17;
  data.SaveToJson();
  // Holding the old pointers keeps the old records alive. Their addresses therefore cannot be
  // reused by the load, and a differing pointer really means a new object.
  const std::vector<PlacedBuildingRecordPtr> before = data.placedBuildings;

  // Zeroed so that the -17 expected at the end can come only from the file.
  data.pendingCost = 0;
  // The save has to be in the file before it is read back; without this step the load could run
  // ahead of the write.
  city.Flush();
  data.LoadFromJson();
  ASSERT_EQ(data.placedBuildings.size(), 3u);
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_NE(data.placedBuildings[i], before[i]) << "a load makes new records";
    EXPECT_EQ(Fields(*data.placedBuildings[i]), values[i]);
  }
  EXPECT_EQ(data.pendingCost, -17);
}

// An absent file is a normal state, not an error: the load changes nothing in memory, logs no
// error and creates no file.
TEST(BuildingData, MissingFileLeavesTheCityInMemory) {
  CityTestWorld city;
  BuildingData& data = AddCityData(city.world());
  EXPECT_TRUE(data.placedBuildings.empty());
  EXPECT_EQ(data.pendingCost, 0);
  auto record = MakeRecord({0, 0, 0, 3, 100, 30, 30, 0, 0});
  data.placedBuildings.push_back(record);
  data.pendingCost = 9;
  LogCapture log;
  data.LoadFromJson();
  EXPECT_EQ(data.placedBuildings, (std::vector<PlacedBuildingRecordPtr>{record}));
  EXPECT_EQ(data.pendingCost, 9);
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(city.SaveFile()));
}

TEST(BuildingData, DamagedFileIsMovedAsideAndTheCityStartsEmpty) {
  const std::string damaged[] = {
      "{\n    \"list\": [\n        {\n            \"buildingTypeIndex\": 2,\n",  // truncated
      "",                                                                        // emptied
      "{\"list\": [}, \"pendingCost\": 5}",                                      // garbage
      "\xff\xfe{",
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    CityTestWorld city;
    // Written before the component exists, so the damage is met by the first load, when there is
    // no city in memory to fall back on.
    WriteText(city.SaveFile(), text);
    LogCapture log;
    BuildingData& data = AddCityData(city.world());
    EXPECT_TRUE(data.placedBuildings.empty());
    EXPECT_EQ(data.pendingCost, 0);
    EXPECT_GE(log.ErrorCount(), 1);
    // The file is moved rather than copied: its old name is free again, and the later save can use
    // it without overwriting the damaged bytes.
    EXPECT_FALSE(std::filesystem::exists(city.SaveFile()));
    ASSERT_TRUE(HasUnreadableCopy(city));

    // The next save writes a new file and leaves the damaged one where it was put.
    data.AddBuilding(MakeRecord({0, 0, 0, 3, 100, 30, 30, 0, 0}), 0);
    EXPECT_TRUE(std::filesystem::exists(city.SaveFile()));
    EXPECT_TRUE(HasUnreadableCopy(city));
  }
}

// Text that cannot be parsed says nothing about the city, so a load during play keeps the building
// and the price of 60 and just sets the file aside. The next test shows the other outcome, for
// text that parses but has the wrong shape.
TEST(BuildingData, DamagedFileAtALaterLoadKeepsTheCityInMemory) {
  CityTestWorld city;
  BuildingData& data = AddCityData(city.world());
  auto record = MakeRecord({0, 0, 0, 3, 100, 30, 30, 0, 0});
  data.AddBuilding(record, 0);
  data.pendingCost = 60;
  WriteText(city.SaveFile(), "{\"list\": [");
  LogCapture log;
  data.LoadFromJson();
  EXPECT_EQ(data.placedBuildings, (std::vector<PlacedBuildingRecordPtr>{record}));
  EXPECT_EQ(data.pendingCost, 60);
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(HasUnreadableCopy(city));
}

// Each of these texts is valid JSON but holds no city. Unlike text that cannot be parsed, it
// replaces what is in memory with an empty city and a price of 0. The building and the price of 8
// are set first so that this emptying shows.
TEST(BuildingData, FileThatIsNotACityEmptiesTheCityAndIsMovedAside) {
  for (const std::string text :
       {"null", "[1, 2]", "42", "\"city\"", "{\"list\": null}", "{\"list\": {\"gridX\": 1}}"}) {
    SCOPED_TRACE(text);
    CityTestWorld city;
    BuildingData& data = AddCityData(city.world());
    data.placedBuildings.push_back(MakeRecord({0, 0, 0, 3, 100, 30, 30, 0, 0}));
    data.pendingCost = 8;
    WriteText(city.SaveFile(), text);
    LogCapture log;
    data.LoadFromJson();
    EXPECT_TRUE(data.placedBuildings.empty());
    EXPECT_EQ(data.pendingCost, 0);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(HasUnreadableCopy(city));
  }
}

// A missing "list" counts as an empty city and its price is read, whereas a "list" that is present
// but null or an object gets the file set aside, as the test above shows.
TEST(BuildingData, ObjectWithoutListGivesEmptyCityAndItsPendingCost) {
  CityTestWorld city;
  WriteText(city.SaveFile(), "{\"pendingCost\": 35}");
  BuildingData& data = AddCityData(city.world());
  EXPECT_TRUE(data.placedBuildings.empty());
  EXPECT_EQ(data.pendingCost, 35);
}

// The limits of a small game: nine types, a 16 x 16 grid, up to 1000 blocks of ten citizens.
RecordLimits SmallLimits() {
  // In order: types, grid side, blocks, citizens. The first two are counts, so 9 types allow 0 to
  // 8 and a side of 16 allows 0 to 15. The last two are the largest values allowed, so 1000 blocks
  // pass and 1001 do not.
  return RecordLimits{9, 16, 1000, 10000};
}

// A city data whose limits are set before the file is read, as the scene sets them.
BuildingData& LoadWithLimits(CityTestWorld& city, const std::string& text) {
  // This call already loads any file that is there, without the limits. The text is therefore
  // written and loaded again once they are set, and it is the second load that the tests judge.
  BuildingData& data = AddCityData(city.world());
  data.cityLimits.records = SmallLimits();
  WriteText(city.SaveFile(), text);
  data.LoadFromJson();
  return data;
}

// The base record keeps every limit: type 1 on cell 2,3 with 10 blocks, quality 50 and 60 of 100
// citizens. It leaves out coins and pendingCost, so those two may be missing. The extra members go
// last, so RecordJson("\"gridX\": 16") names gridX twice and is read as 16.
std::string RecordJson(const std::string& members) {
  const std::string all =
      "\"buildingTypeIndex\": 1, \"gridX\": 2, \"gridZ\": 3, \"blockCount\": 10, "
      "\"quality\": 50, \"expectedPopulation\": 100, \"actualPopulation\": 60";
  return "{" + (members.empty() ? all : all + ", " + members) + "}";
}

// Each record is loaded alone and either kept whole or dropped whole; a value out of range is not
// clamped. The upper bound of actualPopulation is the record's own expectedPopulation: 101
// citizens fail against 100 planned, although the general limit is 10000.
TEST(BuildingData, LoadKeepsARecordOnlyWhenEveryMemberKeepsTheLimits) {
  struct Case {
    std::string record;
    const char* why;  // empty: kept
  };
  // A later member overrides an earlier one of the same name.
  const Case cases[] = {
      {RecordJson(""), ""},
      {RecordJson("\"quality\": \"50\""), ""},  // exactly an integer, whatever its form
      {RecordJson("\"quality\": 5e1"), ""},
      {RecordJson("\"quality\": 50.0"), ""},
      {RecordJson("\"coins\": 7, \"pendingCost\": 0"), ""},
      {RecordJson("\"buildingTypeIndex\": 9"), "type 9 is not from 0 to 8"},
      {RecordJson("\"buildingTypeIndex\": -1"), "type -1 is not from 0 to 8"},
      {RecordJson("\"buildingTypeIndex\": 100"), "type 100 is not from 0 to 8"},
      {RecordJson("\"gridX\": 16"), "gridX 16 is not from 0 to 15"},
      {RecordJson("\"gridZ\": -1"), "gridZ -1 is not from 0 to 15"},
      {RecordJson("\"quality\": 101"), "quality 101 is not from 0 to 100"},
      {RecordJson("\"blockCount\": 1001"), "blockCount 1001 is not from 0 to 1000"},
      {RecordJson("\"expectedPopulation\": -1"), "expectedPopulation -1 is not from 0 to 10000"},
      {RecordJson("\"actualPopulation\": -60"), "actualPopulation -60 is not from 0 to 100"},
      {RecordJson("\"actualPopulation\": 101"), "actualPopulation 101 is not from 0 to 100"},
      {RecordJson("\"quality\": 50.5"), "\"quality\" is 50.5, not a 32-bit integer"},
      {RecordJson("\"quality\": 2147483648"), "\"quality\" is 2147483648, not a 32-bit integer"},
      {RecordJson("\"quality\": null"), "\"quality\" is null, not a 32-bit integer"},
      {RecordJson("\"coins\": true"), "\"coins\" is true, not a 32-bit integer"},
      {"{\"gridX\": 1}", "it has no \"buildingTypeIndex\""},
      {"5", "it is 5, not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    CityTestWorld city;
    LogCapture log;
    BuildingData& data = LoadWithLimits(city, "{\"list\": [" + c.record + "], \"pendingCost\": 7}");
    // Holds for kept and dropped records alike: a bad record costs the city that one building, not
    // the rest of the file.
    EXPECT_EQ(data.pendingCost, 7);
    if (std::string(c.why).empty()) {
      ASSERT_EQ(data.placedBuildings.size(), 1u);
      EXPECT_EQ(data.placedBuildings[0]->quality, 50);
      EXPECT_EQ(log.ErrorCount(), 0);
      EXPECT_FALSE(HasUnreadableCopy(city)) << "nothing was left out";
    } else {
      EXPECT_TRUE(data.placedBuildings.empty());
      // Records are counted from 0, by their place in the file's list.
      EXPECT_TRUE(log.ContainsError("record 0")) << "the line names the record";
      EXPECT_TRUE(log.ContainsError(c.why));
      EXPECT_TRUE(HasUnreadableCopy(city));
    }
  }
}

// The city's stage decides its grid and its types (a 4 x 4 grid and two types at stage 0, one more of
// each per stage), and a building holds no more citizens than were planned or than its blocks house.
TEST(BuildingData, LoadKeepsOnlyRecordsTheStoredStageAndTheBlocksAllow) {
  struct Case {
    int32_t stage;
    std::string record;
    const char* why;  // empty: kept
  };
  // At stage 1 the grid is 4 + 1 = 5 cells wide and there are 2 + 1 = 3 types, so gridX 4 and type
  // 2 pass while gridX 5 and type 3 fail. At stage 12 the grid reaches 16, which lets cell 15,15
  // pass.
  const Case cases[] = {
      {1, RecordJson("\"buildingTypeIndex\": 2, \"gridX\": 4, \"gridZ\": 4"), ""},
      {1, RecordJson("\"buildingTypeIndex\": 3"), "type 3 is not from 0 to 2"},
      {1, RecordJson("\"gridX\": 5"), "gridX 5 is not from 0 to 4"},
      {0, RecordJson("\"gridZ\": 4"), "gridZ 4 is not from 0 to 3"},
      {12, RecordJson("\"buildingTypeIndex\": 8, \"gridX\": 15, \"gridZ\": 15"), ""},
      {1,
       RecordJson("\"buildingTypeIndex\": 8, \"gridX\": 15, \"gridZ\": 15, \"blockCount\": 200, "
                  "\"expectedPopulation\": 2000, \"actualPopulation\": 2000"),
       "type 8 is not from 0 to 2"},
      {-3, RecordJson("\"buildingTypeIndex\": 2"), "type 2 is not from 0 to 1"},  // read as stage 0
      {1, RecordJson("\"actualPopulation\": 100"), ""},
      {1, RecordJson("\"actualPopulation\": 101"), "actualPopulation 101 is not from 0 to 100"},
      {1, RecordJson("\"blockCount\": 5, \"actualPopulation\": 50"), ""},  // paused at 5 of 10 blocks
      {1, RecordJson("\"blockCount\": 5, \"actualPopulation\": 60"),
       "actualPopulation 60 is more than 5 blocks house"},
      {1, RecordJson("\"blockCount\": 0, \"actualPopulation\": 1"),
       "actualPopulation 1 is more than 0 blocks house"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + ": " + c.record);
    CityTestWorld city;
    // The stage comes from the preferences, not from the save file, so it has to be stored before
    // the load that checks the records.
    city.prefs().SetInt("CurrentStage", c.stage);
    LogCapture log;
    BuildingData& data = AddCityData(city.world());
    data.cityLimits.records = SmallLimits();
    // SmallLimits leaves this field at its default. With 10 citizens a block, 5 blocks house 50: a
    // record with 50 citizens is kept and one with 60 is dropped, though both are below the 100
    // planned.
    data.cityLimits.records.citizensPerBlock = 10.0f;
    data.cityLimits.firstGridSize = 4;
    data.cityLimits.firstTypeCount = 2;
    data.cityLimits.lastStage = 12;
    WriteText(city.SaveFile(), "{\"list\": [" + c.record + "], \"pendingCost\": 0}");
    data.LoadFromJson();
    if (std::string(c.why).empty()) {
      EXPECT_EQ(data.placedBuildings.size(), 1u);
      EXPECT_EQ(log.ErrorCount(), 0);
    } else {
      EXPECT_TRUE(data.placedBuildings.empty());
      EXPECT_TRUE(log.ContainsError(std::string("is dropped: ") + c.why));
      EXPECT_TRUE(HasUnreadableCopy(city));
    }
  }
}

TEST(BuildingData, OfRecordsOnOneCellTheFirstIsKeptAndTheFileAsItWasIsKeptBeforeItIsRewritten) {
  CityTestWorld city;
  // Records 0 and 1 share cell 2,3 and differ in quality, 50 against 90; record 2 stands on cell
  // 5,3. The quality does not decide: the earlier record wins, and record 2 moves up to index 1 in
  // memory.
  const std::string text = "{\"list\": [" + RecordJson("") + ", " + RecordJson("\"quality\": 90") + ", " +
                           RecordJson("\"gridX\": 5") + "], \"pendingCost\": 3}";
  LogCapture log;
  BuildingData& data = LoadWithLimits(city, text);
  ASSERT_EQ(data.placedBuildings.size(), 2u);
  EXPECT_EQ(data.placedBuildings[0]->quality, 50);
  EXPECT_EQ(data.placedBuildings[1]->gridX, 5);
  EXPECT_TRUE(
      log.ContainsError("record 1 (type 1 on cell 2,3) is dropped: another building stands on that cell"));
  EXPECT_TRUE(log.ContainsError("1 thing left out; the file as it was is kept as"));

  // The copy holds the bytes that were read; the file now holds the city as it loaded.
  std::string copy;
  for (const std::string& name : city.Entries())
    if (name.starts_with("buildings.json.unreadable-")) copy = ReadText(city.dir() / name);
  // An exact match, including the record that was dropped, so nothing of the player's file is lost
  // when the city is rewritten.
  EXPECT_EQ(copy, text);
  city.Restart();
  // The capture still holds the errors of the first load, which would otherwise be counted against
  // the second.
  log.Clear();
  // The rewritten file passes the same limits without an error, so a repair happens once and not
  // at every start.
  BuildingData& again = LoadWithLimits(city, ReadText(city.SaveFile()));
  EXPECT_EQ(again.placedBuildings.size(), 2u);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(BuildingData, APendingCostThatIsNotAnIntegerReadsAsZeroAndTheFileIsKept) {
  CityTestWorld city;
  LogCapture log;
  BuildingData& data =
      LoadWithLimits(city, "{\"list\": [" + RecordJson("") + "], \"pendingCost\": \"a lot\"}");
  // A bad price does not cost the city its building: the two are checked apart from each other.
  EXPECT_EQ(data.placedBuildings.size(), 1u);
  EXPECT_EQ(data.pendingCost, 0);
  EXPECT_TRUE(log.ContainsError("\"pendingCost\" is \"a lot\", not a 32-bit integer; read as 0"));
  EXPECT_TRUE(HasUnreadableCopy(city));
}

TEST(BuildingData, ALongValueIsQuotedInTheLogUpTo200Characters) {
  CityTestWorld city;
  LogCapture log;
  LoadWithLimits(city, "{\"list\": [" + RecordJson("\"quality\": \"" + std::string(5000, 'x') + "\"") + "]}");
  // One line for the dropped record and one for the copy that is kept. The missing pendingCost
  // adds no line of its own.
  ASSERT_EQ(log.ErrorCount(), 2);
  // The value is 5000 characters long; 400 leaves room for 200 quoted characters and the words
  // around them.
  for (const LogLine& line : log.lines()) EXPECT_LT(line.text.size(), 400u);
}

TEST(BuildingData, AFileThatIsNoRegularFileIsSetAsideWithoutWaitingOrReading) {
  for (const char* kind : {"pipe", "device"}) {
    SCOPED_TRACE(kind);
    CityTestWorld city;
    const std::filesystem::path file = city.dir() / BuildingData::kSaveFileName;
    if (std::string(kind) == "pipe") {
      // Opening a pipe for reading normally blocks until someone opens it for writing, so a load
      // that opened it without checking its kind would hang the test.
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);  // nobody ever writes to it
    } else {
      // Reading the device gives zero bytes without end, so a load that read up to the end of the
      // file would not return. The link also shows that the check looks at what the name leads to.
      std::filesystem::create_symlink("/dev/zero", file);  // endless
    }
    LogCapture log;
    BuildingData& data = AddCityData(city.world());
    EXPECT_TRUE(data.placedBuildings.empty());
    EXPECT_TRUE(log.ContainsError("not a regular file"));
    EXPECT_TRUE(HasUnreadableCopy(city));
    // symlink_status looks at the entry itself and does not follow a link. It is the pipe or the
    // link in the data folder that must be gone, while the device it points to stays.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
  }
}

// --- lifetime

void BuildCityScene(World& world) {
  // Registered for both scenes below, so entering the second one makes another pair of components
  // while the first pair is still alive.
  AddCityData(world);
  world.Create("Marker");
}

TEST(BuildingData, SecondSceneKeepsTheFirstInstanceAndItsData) {
  CityTestWorld city;
  World& world = city.world();
  world.RegisterScene(SceneNames::kPlanningScene, BuildCityScene);
  world.RegisterScene(SceneNames::kConstructionScene, BuildCityScene);
  world.LoadSceneNow(SceneNames::kPlanningScene);
  city.Step();
  BuildingData* first = BuildingData::Instance();
  GameDataManager* firstManager = GameDataManager::Instance();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(firstManager, nullptr);
  EXPECT_EQ(firstManager->Data(), first);
  first->selectedBuildingTypeIndex = 2;
  first->selectedGridX = 3;
  first->selectedGridY = 4;
  first->blockCount = 9;
  first->expectedPopulation = 90;
  first->pendingCost = 500;
  auto record = MakeRecord({1, 1, 1, 3, 100, 30, 30, 0, 0});
  // Put in memory without saving, so the kept instance differs from the file and any reload would
  // show.
  first->placedBuildings.push_back(record);

  // The newcomer must neither load this file nor run the start-up refund.
  WriteText(city.SaveFile(), "{\"list\": [], \"pendingCost\": 1}");
  // Together with the noted balance this is what triggers a refund at set-up. A newcomer that ran
  // it would remove the mark and log the 40 coins; both are checked at the end.
  city.prefs().SetInt("UnderConstruction", 1);
  city.prefs().SetInt("PreConstructionCoins", 40);
  LogCapture log;
  world.LoadScene(SceneNames::kConstructionScene);
  // LoadScene, unlike LoadSceneNow, is followed by frames before anything is checked, so that the
  // change of scene and the removal of the second pair are complete.
  city.Step(3);

  EXPECT_EQ(world.sceneName(), SceneNames::kConstructionScene);
  EXPECT_EQ(BuildingData::Instance(), first);
  EXPECT_EQ(GameDataManager::Instance(), firstManager);
  // The surplus components are gone from the world, not merely passed over by Instance().
  EXPECT_EQ(world.FindAll<BuildingData>().size(), 1u);
  EXPECT_EQ(world.FindAll<GameDataManager>().size(), 1u);
  EXPECT_EQ(first->selectedBuildingTypeIndex, 2);
  EXPECT_EQ(first->selectedGridX, 3);
  EXPECT_EQ(first->selectedGridY, 4);
  EXPECT_EQ(first->blockCount, 9);
  EXPECT_EQ(first->expectedPopulation, 90);
  EXPECT_EQ(first->pendingCost, 500);
  EXPECT_EQ(first->placedBuildings, (std::vector<PlacedBuildingRecordPtr>{record}));
  EXPECT_EQ(city.prefs().GetInt("UnderConstruction"), 1);
  EXPECT_FALSE(log.ContainsInfo("Возвращено 40 монет"));
}

TEST(BuildingData, RestartForgetsTheChoiceAndRestoresTheCityAndPrice) {
  CityTestWorld city;
  BuildingData& data = AddCityData(city.world());
  data.selectedBuildingTypeIndex = 2;
  data.blockCount = 9;
  data.pendingCost = 330;
  // Adding saves the whole city, so the price has to be set before this call to be in the file.
  // The chosen type and block count are not saved and start again at 0.
  data.AddBuilding(MakeRecord({1, 1, 1, 3, 100, 30, 30, 0, 0}), 0);
  city.Restart();
  BuildingData& next = AddCityData(city.world());
  EXPECT_EQ(next.selectedBuildingTypeIndex, 0);
  EXPECT_EQ(next.blockCount, 0);
  EXPECT_EQ(next.pendingCost, 330);
  ASSERT_EQ(next.placedBuildings.size(), 1u);
}

// --- the start-up refund of a construction left on credit

// A game of an earlier version marked only a construction on credit, with the balance before it.
TEST(BuildingData, SetUpGivesBackWhatAnEarlierVersionsCreditTook) {
  CityTestWorld city;
  // Balance 100, price 300 on credit: -200 stored when the game was closed mid-construction.
  city.prefs().SetInt("Coins", -200);
  city.prefs().SetInt("PreConstructionCoins", 100);
  city.prefs().SetInt("UnderConstruction", 1);
  city.prefs().Save();
  // The three values were saved first, so the new run finds them on disk just as it would after
  // the game was closed.
  city.Restart();

  LogCapture log;
  AddCityData(city.world());
  EXPECT_EQ(city.prefs().GetInt("Coins"), -200) << "the refund belongs to the set-up step";
  city.Step();
  EXPECT_TRUE(log.ContainsInfo("Возвращено 300 монет")) << "what the credit took";
  const PreferenceStore disk = city.PrefsOnDisk();
  // The refund is the noted balance less the stored one, 100 - (-200) = 300, which brings -200
  // back to 100. Both keys are then removed on disk, so the next start does not pay again.
  EXPECT_EQ(disk.GetInt("Coins"), 100);
  EXPECT_FALSE(disk.HasKey("UnderConstruction"));
  EXPECT_FALSE(disk.HasKey("PreConstructionCoins"));

  // Once per run: a later frame or scene does not refund again.
  city.prefs().SetInt("UnderConstruction", 1);
  log.Clear();
  city.Step(2);
  // The noted balance is already gone, so a second refund would have nothing to give back and
  // would log 0 coins. That is why the line with 0 is the one searched for.
  EXPECT_EQ(log.Count(LogLevel::Info, "Возвращено 0 монет"), 0);
}

TEST(BuildingData, SetUpRefundsOnlyWhenTheCreditMarkIsOne) {
  struct Case {
    bool hasMark;
    int32_t mark;
    bool hasBefore;
    int32_t expectedCoins;
    const char* line;
  };
  // The noted balance of 700 differs from the stored 400, so a refund made by mistake would show
  // as 700. With the mark but no noted balance there is nothing to compare with, and the coins
  // stay at 400.
  const Case cases[] = {
      {false, 0, true, 400, nullptr},  // paid from the balance: no mark
      {true, 0, true, 400, nullptr},
      {true, 2, true, 400, nullptr},
      {true, 1, false, 400, "Возвращено 0 монет"},  // no balance noted: nothing was lost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    CityTestWorld city;
    city.prefs().SetInt("Coins", 400);
    if (c.hasMark) city.prefs().SetInt("UnderConstruction", c.mark);
    if (c.hasBefore) city.prefs().SetInt("PreConstructionCoins", 700);
    city.prefs().Save();
    city.Restart();
    LogCapture log;
    AddCityData(city.world());
    city.Step();
    EXPECT_EQ(city.PrefsOnDisk().GetInt("Coins"), c.expectedCoins);
    // A null line means that set-up must do nothing at all: no log line, and both keys left
    // exactly as they were, even a mark of 0 or 2. In the other case the mark is used up although
    // no coins move.
    if (c.line) {
      EXPECT_TRUE(log.ContainsInfo(c.line));
      EXPECT_FALSE(city.PrefsOnDisk().HasKey("UnderConstruction"));
    } else {
      EXPECT_TRUE(log.lines().empty());
      EXPECT_EQ(city.PrefsOnDisk().HasKey("UnderConstruction"), c.hasMark);
      EXPECT_EQ(city.PrefsOnDisk().HasKey("PreConstructionCoins"), c.hasBefore);
    }
  }
}

TEST(BuildingData, SetUpRefundReachesACoinManagerThatStartedFirst) {
  CityTestWorld city;
  city.world().clock().Simulate(std::chrono::sys_days{std::chrono::year{2024} / 3 / 1});
  city.prefs().SetInt("FirstLaunch", 1);
  city.prefs().SetInt("Coins", -200);
  // One hour before the simulated time, so exactly 3600 seconds of income are due when the coin
  // manager starts.
  city.prefs().SetString("LastIncomeTime", "2024-02-29 23:00:00");
  city.prefs().SetInt("PreConstructionCoins", 100);
  city.prefs().SetInt("UnderConstruction", 1);
  city.prefs().Save();
  city.Restart();
  // The clock is set again for the world that follows the restart; on real time the hour away
  // would become a far longer span and the sums below would not hold.
  city.world().clock().Simulate(std::chrono::sys_days{std::chrono::year{2024} / 3 / 1});

  // The coin manager is made first, so its set-up (which takes -200 and pays the hour) runs first.
  World& world = city.world();
  CoinsManager& coins = world.Create("CoinsManager").Add<CoinsManager>();
  UIText& label = world.Create(SceneNames::kCoinsText).Add<UIText>("-");
  coins.coinsText = label;
  coins.popsText = world.Create(SceneNames::kPopsText).Add<UIText>("-");
  BuildingData& data = AddCityData(world);
  auto record = MakeRecord({0, 0, 0, 60, 100, 600, 6000, 0, 0});  // 10 coins a second
  // Added before the first Step, so that the coin manager finds these citizens when it pays for
  // the hour away.
  data.placedBuildings.push_back(record);
  LogCapture log;
  city.Step();
  // The credit took 300 (from 100 to -200); the hour away earned 36,000 less the debt's fifth.
  EXPECT_TRUE(log.ContainsInfo("Возвращено 300 монет"));
  // 3600 seconds at 10 coins make 36,000; a fifth, 7,200, is withheld for the debt, leaving
  // 28,800. Then -200 + 28,800 + 300 = 28,900. A refund written only to the preferences would be
  // missing here and would be overwritten by the manager's next save.
  EXPECT_EQ(coins.Coins, -200 + 28800 + 300)
      << "what the credit took is added to what the coin manager holds";
  EXPECT_EQ(label.text(), "28900");
  EXPECT_EQ(city.PrefsOnDisk().GetInt("Coins"), 28900);

  // Its next income update builds on that balance, not on the one it read at its start.
  for (int i = 0; i < 70; ++i) city.Step();
  // The range allows one or two further seconds of income at 10 coins each. Had the manager gone
  // on from its balance without the refund, 28,600, it would end near 28,620 at most.
  EXPECT_GE(coins.Coins, 28910);
  EXPECT_LE(coins.Coins, 28920);
  EXPECT_EQ(city.PrefsOnDisk().GetInt("Coins"), coins.Coins);
}

// The planning scene reloads the city at each start: never over a city whose save has not reached the
// file, always once it has.
TEST(BuildingData, ReloadKeepsACityThatCouldNotBeSavedAndReadsTheFileOnceItIsWritten) {
  // The files live in memory, and the faulty layer stands between them and the game. The test
  // writes through the inner one, so it can change a file whether or not the outer one is failing.
  // The world is declared last and so is destroyed before the file systems it uses.
  MemoryFileSystem memory;
  memory.CreateFolders("/data");
  FaultyFileSystem disk(memory);
  World world;
  StorageSystem& storage = world.System<StorageSystem>();
  storage.SetFileSystem(disk);
  // Writes happen within the call, so whether a save failed is known as soon as AddBuilding
  // returns. All the storage settings come before AddCityData, which already reads the file.
  storage.SetWriterMode(SaveWriter::Mode::InLine);
  storage.SetDataDirectory("/data");
  BuildingData& data = AddCityData(world);
  LogCapture log;
  // The file holds the city as it was before this building.
  ASSERT_TRUE(FileIo(memory).Replace("/data/buildings.json", "{\"list\": [], \"pendingCost\": 0}", nullptr));
  // From here on the disk reports that it is full, until Heal. The building below is added in
  // memory, but its save does not reach the file.
  disk.SetPlan({FaultyFileSystem::Fault::FailFromThen, 1, std::errc::no_space_on_device});
  data.AddBuilding(MakeRecord({0, 0, 0, 3, 100, 30, 30, 0, 0}), 0);
  EXPECT_TRUE(data.IsNewerThanFile());
  // The file still holds the empty list. Reading it now would lose the new building, so Reload
  // refuses and returns false.
  EXPECT_FALSE(data.Reload());
  EXPECT_EQ(data.placedBuildings.size(), 1u);

  disk.Heal();
  EXPECT_TRUE(data.Reload()) << "what waited is written first, and read back";
  EXPECT_FALSE(data.IsNewerThanFile());
  EXPECT_EQ(data.placedBuildings.size(), 1u);
  ASSERT_TRUE(FileIo(memory).Replace("/data/buildings.json", "{\"list\": [], \"pendingCost\": 4}", nullptr));
  // With nothing waiting to be written, the file counts as the truth again: its empty list and
  // price of 4 replace the building in memory.
  EXPECT_TRUE(data.Reload());
  EXPECT_TRUE(data.placedBuildings.empty());
  EXPECT_EQ(data.pendingCost, 4);
}

TEST(BuildingData, WithoutDataDirectoryTheCityLivesInMemoryOnly) {
  World world;  // the app has not named a data directory yet
  LogCapture log;
  BuildingData& data = AddCityData(world);
  data.AddBuilding(MakeRecord({0, 0, 0, 3, 100, 30, 30, 0, 0}), 0);
  EXPECT_EQ(data.placedBuildings.size(), 1u);
  data.SaveToJson();
  // With no directory there is no file to fall behind, so an unsaved city does not count as newer,
  // and neither saving nor loading is an error.
  EXPECT_FALSE(data.IsNewerThanFile());
  data.LoadFromJson();
  EXPECT_EQ(data.placedBuildings.size(), 1u);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(BuildingData, CopyOwnsItsOwnRecords) {
  BuildingData original;
  original.pendingCost = 5;
  original.placedBuildings.push_back(MakeRecord({1, 2, 3, 4, 5, 6, 7, 0, 0}));
  // The list holds shared pointers, so a plain member-by-member copy would leave both cities
  // pointing at the same record, and a change in one would show in the other. The copy must
  // therefore make new records with equal fields.
  BuildingData copy(original);
  ASSERT_EQ(copy.placedBuildings.size(), 1u);
  EXPECT_NE(copy.placedBuildings[0], original.placedBuildings[0]);
  EXPECT_EQ(Fields(*copy.placedBuildings[0]), Fields(*original.placedBuildings[0]));
  EXPECT_EQ(copy.pendingCost, 5);
}

}  // namespace
}  // namespace sky
