#include "city_data/city_transfer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "city_data/city_file.h"
#include "platform/core/log.h"
#include "platform/storage/faulty_file_system.h"
#include "platform/storage/memory_file_system.h"
#include "platform/storage/preference_file.h"

namespace sky {
namespace {

using namespace std::chrono;

const std::filesystem::path kDir = "/data";
const UtcTime kExported = UtcTime(sys_days(year(2026) / December / 30) + hours(9));
const UtcTime kNow = kExported + hours(30);

PlacedBuildingRecordPtr Record(int32_t type, int32_t x) {
  auto record = std::make_shared<PlacedBuildingRecord>();
  record->buildingTypeIndex = type;
  record->gridX = x;
  record->blockCount = 5;
  record->quality = 80;
  record->expectedPopulation = 50;
  record->actualPopulation = 40;
  return record;
}

CityArchive::Content City(std::vector<PlacedBuildingRecordPtr> records, int32_t coins,
                          std::string lastIncome) {
  CityArchive::Content city;
  city.records = std::move(records);
  city.preferences = {
      {"Coins", coins}, {"FirstLaunch", int32_t{1}}, {"LastIncomeTime", std::move(lastIncome)}};
  city.exported = kExported;
  return city;
}

// A data directory in memory that holds the city the player has now.
class CityTransferTest : public ::testing::Test {
 protected:
  CityTransferTest() : io_(disk_) {
    disk_.CreateFolders(kDir);
    oldSave_ = CityFile::Format({Record(0, 0)}, 0);
    oldPrefs_ = PreferenceFile::Format({{"Coins", int32_t{77}}, {"FirstLaunch", int32_t{1}}});
    disk_.Put(kDir / "buildings.json", oldSave_);
    disk_.Put(kDir / "preferences.json", oldPrefs_);
  }

  std::string Text(const std::string& name) const { return disk_.Contents(kDir / name).value_or("<none>"); }
  // The one entry whose name starts so, or "" when there is none or more than one.
  std::string Only(const std::string& start) const {
    std::string found;
    int count = 0;
    for (const std::string& name : disk_.Names(kDir))
      if (name.starts_with(start)) found = name, ++count;
    return count == 1 ? found : "";
  }

  MemoryFileSystem disk_;
  FileIo io_;
  std::string oldSave_;
  std::string oldPrefs_;
};

// The preferences as an import writes them: marked, so the first start welcomes nobody back.
std::string AsImported(PreferenceMap preferences) {
  preferences["CityImported"] = int32_t{1};
  return PreferenceFile::Format(preferences);
}

TEST_F(CityTransferTest, AReplacedCityIsKeptBesideTheNewOneByteForByte) {
  const CityArchive::Content incoming = City({Record(1, 2), Record(2, 3)}, 18240, "2026-12-30 08:00:00");
  LogCapture log;
  ASSERT_TRUE(CityTransfer::Replace(io_, kDir, incoming, CityTransfer::Keep::Copies, {}, kNow));
  EXPECT_EQ(Text("buildings.json"), CityFile::Format(incoming.records, 0));
  EXPECT_EQ(Text("preferences.json"), AsImported(incoming.preferences));
  const std::string savedCopy = Only("buildings.json.replaced-");
  const std::string prefsCopy = Only("preferences.json.replaced-");
  ASSERT_FALSE(savedCopy.empty());
  ASSERT_FALSE(prefsCopy.empty());
  EXPECT_EQ(Text(savedCopy), oldSave_);
  EXPECT_EQ(Text(prefsCopy), oldPrefs_);
  EXPECT_FALSE(disk_.Contents(kDir / CityTransfer::kPendingName));
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_TRUE(log.ContainsInfo("the city is now Stage 1, 2 buildings, 18,240 coins"));
}

TEST_F(CityTransferTest, TheIncomeIsOwedFromTheExportOnAndNeverForTimeAlreadyPaid) {
  struct Case {
    const char* lastIncome;  // as the file holds it
    const char* stored;      // what the next start reads
  };
  const Case cases[] = {
      // Paid up to the export while it ran: the time since the export is owed.
      {"2026-12-30 09:00:00", "2026-12-30 09:00:00"},
      // Exported while closed an hour after the last payment: that hour is owed too.
      {"2026-12-30 08:00:00", "2026-12-30 08:00:00"},
      // A clock that ran ahead before the export is not paid for twice.
      {"2026-12-31 12:00:00", "2026-12-30 09:00:00"},
      {"no time at all", "2026-12-30 09:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastIncome);
    ASSERT_TRUE(
        CityTransfer::Replace(io_, kDir, City({}, 5, c.lastIncome), CityTransfer::Keep::Nothing, {}, kNow));
    std::string error;
    const auto prefs = PreferenceFile::Parse(Text("preferences.json"), &error);
    ASSERT_TRUE(prefs);
    EXPECT_EQ(std::get<std::string>(prefs->values.at("LastIncomeTime")), c.stored);
  }
}

TEST_F(CityTransferTest, NothingIsReplacedWhenTheCityInPlaceCannotBeKept) {
  FaultyFileSystem faulty(disk_);
  // Every write of a copy of the city in place fails, as on a disk that is full.
  faulty.SetOnlyPath(".replaced-");
  faulty.SetPlan({FaultyFileSystem::Fault::FailFromThen, 1, std::errc::no_space_on_device});
  LogCapture log;
  EXPECT_FALSE(CityTransfer::Replace(FileIo(faulty), kDir, City({Record(1, 2)}, 9, ""),
                                     CityTransfer::Keep::Copies, {}, kNow));
  EXPECT_EQ(Text("buildings.json"), oldSave_);
  EXPECT_EQ(Text("preferences.json"), oldPrefs_);
  EXPECT_TRUE(log.ContainsError("nothing is replaced"));
}

TEST_F(CityTransferTest, AnImportCutShortIsFinishedAtTheNextStart) {
  const CityArchive::Content incoming = City({Record(1, 2)}, 300, "2026-12-30 09:00:00");
  FaultyFileSystem faulty(disk_);
  // The preference file is the second of the city's files: the game stops before it is written.
  faulty.SetOnlyPath("preferences.json");
  faulty.SetPlan({FaultyFileSystem::Fault::FailFromThen, 1, std::errc::io_error});
  LogCapture log;
  EXPECT_TRUE(CityTransfer::Replace(FileIo(faulty), kDir, incoming, CityTransfer::Keep::Nothing, {}, kNow));
  EXPECT_EQ(Text("preferences.json"), oldPrefs_);
  EXPECT_TRUE(disk_.Contents(kDir / CityTransfer::kPendingName));

  CityTransfer::FinishInterrupted(io_, kDir, {});
  EXPECT_EQ(Text("buildings.json"), CityFile::Format(incoming.records, 0));
  EXPECT_EQ(Text("preferences.json"), AsImported(incoming.preferences));
  EXPECT_FALSE(disk_.Contents(kDir / CityTransfer::kPendingName));
  EXPECT_TRUE(log.ContainsInfo("the import that was cut short is finished"));
}

TEST_F(CityTransferTest, ADamagedUnfinishedImportIsSetAsideAndTheCityStays) {
  disk_.Put(kDir / CityTransfer::kPendingName, "{\"format\": \"skylift-city\", \"vers");
  LogCapture log;
  CityTransfer::FinishInterrupted(io_, kDir, {});
  EXPECT_EQ(Text("buildings.json"), oldSave_);
  EXPECT_EQ(Text("preferences.json"), oldPrefs_);
  EXPECT_FALSE(disk_.Contents(kDir / CityTransfer::kPendingName));
  EXPECT_NE(Only("import-pending.json.unreadable-"), "");
  EXPECT_TRUE(log.ContainsError("cannot be finished; the city stays as it is"));
}

TEST_F(CityTransferTest, TheOneUndoBringsBackTheReplacedCityOnce) {
  ASSERT_TRUE(
      CityTransfer::Replace(io_, kDir, City({Record(1, 2)}, 9, ""), CityTransfer::Keep::OneUndo, {}, kNow));
  EXPECT_TRUE(CityTransfer::HasUndo(io_, kDir));
  EXPECT_EQ(Only("buildings.json.replaced-"), "");

  ASSERT_TRUE(CityTransfer::Undo(io_, kDir, {}, kNow));
  EXPECT_EQ(Text("buildings.json"), oldSave_);
  std::string error;
  const auto prefs = PreferenceFile::Parse(Text("preferences.json"), &error);
  ASSERT_TRUE(prefs);
  EXPECT_EQ(std::get<int32_t>(prefs->values.at("Coins")), 77);
  EXPECT_FALSE(CityTransfer::HasUndo(io_, kDir));
  LogCapture log;
  EXPECT_FALSE(CityTransfer::Undo(io_, kDir, {}, kNow));
  EXPECT_TRUE(log.ContainsError("there is no city to bring back"));
}

}  // namespace
}  // namespace sky
