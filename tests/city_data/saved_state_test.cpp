// The city and the preferences across every crash and every failing disk call of a run of saves: the
// next start finds each file whole, in a state the game passed through, and a game that went on
// writes everything once the disk takes writes again.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "city_data/building_data.h"
#include "city_data/city_file.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/faulty_file_system.h"
#include "platform/storage/file_io.h"
#include "platform/storage/memory_file_system.h"
#include "platform/storage/preference_file.h"
#include "platform/storage/storage_system.h"

namespace sky {
namespace {

const std::filesystem::path kData = "/data";
const std::filesystem::path kCity = kData / BuildingData::kSaveFileName;
const std::filesystem::path kPrefs = kData / std::string(PreferenceStore::kFileName);

// What the disk holds: the text of each file, or nothing.
using DiskState = std::pair<std::optional<std::string>, std::optional<std::string>>;

DiskState Read(const MemoryFileSystem& memory) {
  return {memory.Contents(kCity), memory.Contents(kPrefs)};
}

std::unique_ptr<MemoryFileSystem> EmptyDisk() {
  auto memory = std::make_unique<MemoryFileSystem>();
  memory->CreateFolders(kData);
  memory->FlushFolder("/");
  return memory;
}

// A game's storage on `fs`: the store, the writer (in-line, or on its thread) and the city data.
std::unique_ptr<World> Start(FileSystem& fs, SaveWriter::Mode mode = SaveWriter::Mode::InLine) {
  auto world = std::make_unique<World>();
  StorageSystem& storage = world->System<StorageSystem>();
  storage.SetFileSystem(fs);
  storage.SetWriterMode(mode);
  storage.SetDataDirectory(kData);
  world->Create("CityData").Add<BuildingData>();
  return world;
}

PlacedBuildingRecordPtr Record(int32_t type, int32_t x, int32_t population) {
  auto r = std::make_shared<PlacedBuildingRecord>();
  r->buildingTypeIndex = type;
  r->gridX = x;
  r->gridZ = 1;
  r->blockCount = population / 10;
  r->quality = 80;
  r->expectedPopulation = population;
  r->actualPopulation = population;
  return r;
}

// The saves of a short game, one step a frame, as the game makes them: the first start, three
// constructions bought on credit and confirmed (AddBuilding: the city, then the bonus with the cleared
// marks), an income update after each, and a demolition. Every balance on the way is a different
// number, so a balance on disk tells how many bonuses have been paid.
void PlaySaves(World& world) {
  BuildingData& data = *BuildingData::Instance();
  PreferenceStore& prefs = world.System<StorageSystem>().prefs();
  auto frame = [&world] { world.Step(1.0f / 60.0f); };
  int32_t coins = 500;
  prefs.SetInt("FirstLaunch", 1);
  prefs.SetInt("Coins", coins);
  prefs.SetString("LastIncomeTime", "2026-03-01 10:00:00");
  prefs.Save();
  frame();
  for (int32_t i = 0; i < 3; ++i) {
    prefs.SetInt("PreConstructionCoins", coins);
    prefs.SetInt("UnderConstruction", 1);
    coins -= 300;
    prefs.SetInt("Coins", coins);
    prefs.Save();
    frame();
    prefs.DeleteKey("UnderConstruction");
    prefs.DeleteKey("PreConstructionCoins");
    data.AddBuilding(Record(i, i, 60 + i), 1000 * (i + 1));
    coins += 1000 * (i + 1);
    frame();
    prefs.SetInt("Coins", ++coins);
    prefs.SetString("LastIncomeTime", "2026-03-01 10:00:0" + std::to_string(i + 1));
    prefs.Save();
    frame();
  }
  data.RemoveBuilding(data.placedBuildings.front());
  prefs.SetInt("Coins", coins - 120);
  prefs.Save();
  frame();
}

// How many bonuses a stored balance of PlaySaves holds.
int BonusesIn(int32_t coins) {
  static const std::map<int32_t, int> kPaid = {{500, 0},  {200, 0},  {1200, 1}, {1201, 1},
                                               {901, 1},  {2901, 2}, {2902, 2}, {2602, 2},
                                               {5602, 3}, {5603, 3}, {5483, 3}};
  auto it = kPaid.find(coins);
  return it == kPaid.end() ? -1 : it->second;
}

// No bonus is on disk for a building that is not: the confirmed buildings of PlaySaves stand on cells
// x = 0, 1, 2 (the demolition takes the first away again, after all three).
void ExpectNoBonusWithoutItsBuilding(const DiskState& state) {
  int paid = 0;
  if (state.second) {
    const auto prefs = PreferenceFile::Parse(*state.second, nullptr);
    ASSERT_TRUE(prefs);
    const auto coins = prefs->values.find("Coins");
    ASSERT_NE(coins, prefs->values.end());
    paid = BonusesIn(std::get<int32_t>(coins->second));
    ASSERT_GE(paid, 0) << "a balance the game never stored";
  }
  int built = 0;
  if (state.first) {
    const CityFile::Parsed city = CityFile::Parse(*state.first, RecordLimits{});
    ASSERT_EQ(city.kind, CityFile::Parsed::Kind::City);
    for (const auto& record : city.records) built = std::max(built, record->gridX + 1);
  }
  EXPECT_LE(paid, built) << "a bonus on disk for a building that is not";
}

// The clean run: every state the disk passes through, in order, and the number of disk calls.
struct CleanRun {
  std::vector<DiskState> states;
  int64_t calls = 0;
  DiskState last;
};

// The failing runs write a great many error lines; the tests count them in captures.
class SavedState : public ::testing::Test {
 protected:
  SavedState() { Log::SetEcho(false); }
  ~SavedState() override { Log::SetEcho(true); }
};

const CleanRun& Clean() {
  static const CleanRun run = [] {
    CleanRun r;
    auto memory = EmptyDisk();
    FaultyFileSystem counted(*memory);
    r.states.push_back(Read(*memory));
    FileIo::SetReplacedListener([&](const std::filesystem::path&) { r.states.push_back(Read(*memory)); });
    {
      auto world = Start(counted);
      PlaySaves(*world);
    }
    FileIo::SetReplacedListener(nullptr);
    r.calls = counted.changes();
    r.last = Read(*memory);
    return r;
  }();
  return run;
}

bool PassedThrough(const DiskState& state) {
  for (const DiskState& s : Clean().states)
    if (s == state) return true;
  return false;
}

TEST_F(SavedState, TheCleanRunWritesTheCityBeforeTheCoinsOfEachConfirmedBuilding) {
  const CleanRun& run = Clean();
  EXPECT_GT(run.calls, 60);
  for (const DiskState& state : run.states) ExpectNoBonusWithoutItsBuilding(state);
}

TEST_F(SavedState, AfterACrashAtAnyCallTheNextStartFindsWholeFilesInAStateTheGamePassedThrough) {
  const CleanRun& run = Clean();
  int tried = 0;
  for (int64_t at = 1; at <= run.calls; ++at) {
    for (uint64_t seed : {0u, 1u, 2u, 3u}) {
      SCOPED_TRACE("stop at call " + std::to_string(at) + ", seed " + std::to_string(seed));
      auto memory = EmptyDisk();
      FaultyFileSystem faulty(*memory);
      faulty.SetPlan({FaultyFileSystem::Fault::Stop, at, std::errc::io_error});
      {
        LogCapture quiet;
        auto world = Start(faulty);
        PlaySaves(*world);
      }
      memory->Crash(seed);
      ++tried;
      EXPECT_TRUE(PassedThrough(Read(*memory)));
      ExpectNoBonusWithoutItsBuilding(Read(*memory));

      LogCapture log;
      auto next = Start(*memory);
      EXPECT_EQ(log.ErrorCount(), 0) << "each file reads whole";
      FileIo(*memory).RemoveLeftoverTemporaries(kData);
      for (const std::string& name : memory->Names(kData))
        EXPECT_TRUE(name == "buildings.json" || name == "preferences.json") << name;
    }
  }
  RecordProperty("crash_points", tried);
}

// Every failing disk call, once or from then on, with each error a disk gives.
TEST_F(SavedState, AGameThatGoesOnPastAnyFailingCallWritesEverythingOnceTheDiskTakesWritesAgain) {
  const CleanRun& run = Clean();
  int tried = 0;
  for (int64_t at = 1; at <= run.calls; ++at) {
    for (auto fault : {FaultyFileSystem::Fault::FailOnce, FaultyFileSystem::Fault::FailFromThen}) {
      for (std::errc error :
           {std::errc::no_space_on_device, std::errc::io_error, std::errc::read_only_file_system}) {
        SCOPED_TRACE("call " + std::to_string(at) +
                     (fault == FaultyFileSystem::Fault::FailOnce ? " once" : " on") + ", " +
                     std::make_error_code(error).message());
        auto memory = EmptyDisk();
        FaultyFileSystem faulty(*memory);
        faulty.SetPlan({fault, at, error});
        LogCapture log;
        nlohmann::json held;
        {
          auto world = Start(faulty);
          PlaySaves(*world);
          faulty.Heal();
          // The game goes on: its next income update saves the store, and what waited is written.
          PreferenceStore& prefs = world->System<StorageSystem>().prefs();
          prefs.SetString("LastIncomeTime", "2026-03-01 10:00:09");
          prefs.Save();
          world->Step(1.0f / 60.0f);
          const BuildingData& data = *BuildingData::Instance();
          EXPECT_EQ(memory->Contents(kCity), CityFile::Format(data.placedBuildings, data.pendingCost));
          held = prefs.ToJson();
        }
        ++tried;
        EXPECT_EQ(memory->Contents(kCity), run.last.first) << "no building was lost";
        EXPECT_EQ(PreferenceStore::ReadOnly(kData, FileIo(*memory)).ToJson(), held);
        const int failing = log.Count(LogLevel::Error, "Cannot write");
        EXPECT_GE(failing, 1);
        EXPECT_LE(failing, 2) << "a failing file is logged once";
        EXPECT_EQ(log.Count(LogLevel::Info, "is written again"), failing);
      }
    }
  }
  RecordProperty("failure_points", tried);
}

// On its own thread the writer may merge more or fewer writes; what reaches the disk is still a state
// of the game.
TEST_F(SavedState, WithTheWorkerThreadACrashAlsoLeavesAStateTheGamePassedThrough) {
  const CleanRun& run = Clean();
  for (int64_t at = 1; at <= run.calls; at += 3) {
    SCOPED_TRACE("stop at call " + std::to_string(at));
    auto memory = EmptyDisk();
    FaultyFileSystem faulty(*memory);
    faulty.SetPlan({FaultyFileSystem::Fault::Stop, at, std::errc::io_error});
    {
      LogCapture quiet;
      auto world = Start(faulty, SaveWriter::Mode::Worker);
      PlaySaves(*world);
    }
    memory->Crash(at);
    EXPECT_TRUE(PassedThrough(Read(*memory)));
    ExpectNoBonusWithoutItsBuilding(Read(*memory));
  }
}

}  // namespace
}  // namespace sky
