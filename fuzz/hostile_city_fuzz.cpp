// Arbitrary bytes as the save file of a game that then runs: the planning scene places what loaded,
// earns for three seconds and a building is demolished. Whatever the file held, every record that
// loaded is one the game could have made, and the balance grows by no more than the income
// formulas give for those records over that time.
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "city_data/building_data.h"
#include "economy/coins_manager.h"
#include "economy/economy_rules.h"
#include "planning/grid_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/memory_file_system.h"
#include "platform/text/culture.h"
#include "scenes/art/building_art.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDataDirectory = "/data";
constexpr int32_t kStartCoins = 1000;
constexpr int kFramesBeforeDemolition = 120;
constexpr int kFramesAfterDemolition = 60;
// The largest grid with the game's stage settings: 4 cells at stage 0, one more for each of 12 stages.
constexpr int32_t kLargestGrid = 16;

const sky::UtcTime kStart = sky::UtcTime(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1));

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "hostile_city_fuzz: %s\n", why.c_str());
  std::abort();
}

void ClearDisk(sky::MemoryFileSystem& disk) {
  std::vector<std::string> names;
  disk.List(kDataDirectory, &names);
  for (const std::string& name : names) disk.Remove(kDataDirectory / name);
}

// What a record that the game made can hold, written out here rather than taken from the checks
// under test.
void ExpectPlausible(const sky::PlacedBuildingRecord& r, std::set<std::pair<int32_t, int32_t>>& cells) {
  const int32_t maxPopulation = sky::EconomyRules::ExpectedPopulation(sky::EconomyRules::MaxBlocks());
  if (r.buildingTypeIndex < 0 || r.buildingTypeIndex >= sky::BuildingArt::kTypeCount)
    Fail("a type off the catalogue");
  if (r.gridX < 0 || r.gridX >= kLargestGrid || r.gridZ < 0 || r.gridZ >= kLargestGrid)
    Fail("a cell off the grid");
  if (r.quality < 0 || r.quality > 100) Fail("a quality off 0 to 100");
  if (r.actualPopulation < 0 || r.actualPopulation > maxPopulation) Fail("a population no block count gives");
  if (!cells.insert({r.gridX, r.gridZ}).second) Fail("two buildings on one cell");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sky::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static sky::MemoryFileSystem disk;
  ClearDisk(disk);
  disk.Put(kDataDirectory / sky::BuildingData::kSaveFileName,
           std::string_view(reinterpret_cast<const char*>(bytes), size));
  disk.Put(kDataDirectory / "preferences.json", "{\"Coins\": " + std::to_string(kStartCoins) +
                                                    ", \"FirstLaunch\": 1, \"LastIncomeTime\": \"" +
                                                    sky::Culture::FormatDateTime(kStart) + "\"}");
  sky::GameSettings settings;
  settings.dataDir = kDataDirectory;
  settings.utcStart = kStart;
  settings.fileSystem = &disk;
  settings.saveWriting = sky::SaveWriter::Mode::InLine;
  sky::GameApp game(settings);
  if (!game.Start()) Fail("the game did not start");
  game.StepHeadless();

  sky::BuildingData* city = sky::BuildingData::Instance();
  sky::CoinsManager* coins = sky::CoinsManager::Instance();
  if (!city || !coins) Fail("no city or no coin manager in the planning scene");
  const int32_t before = coins->Coins;
  if (before != kStartCoins) Fail("the balance moved before any time passed");
  std::set<std::pair<int32_t, int32_t>> cells;
  double perSecond = 0.0;
  for (const auto& record : city->placedBuildings) {
    ExpectPlausible(*record, cells);
    perSecond += static_cast<double>(sky::EconomyRules::Income(*record, 1.0f));
  }

  for (int frame = 0; frame < kFramesBeforeDemolition; ++frame) game.StepHeadless();
  if (!city->placedBuildings.empty()) {
    const sky::PlacedBuildingRecordPtr last = city->placedBuildings.back();
    city->RemoveBuilding(last);
    if (sky::GridManager* grid = sky::GridManager::Instance())
      grid->DestroyBuilding(last->gridX, last->gridZ);
  }
  for (int frame = 0; frame < kFramesAfterDemolition; ++frame) game.StepHeadless();

  // Three seconds and a frame of income at most, a little over for the float sums and the coin
  // carried between updates.
  const double seconds = (kFramesBeforeDemolition + kFramesAfterDemolition + 2) / 60.0;
  const double most = static_cast<double>(before) + perSecond * seconds * 1.001 + 2.0;
  const int32_t after = coins->Coins;
  if (after < before || static_cast<double>(after) > most) {
    Fail("the balance went from " + std::to_string(before) + " to " + std::to_string(after) +
         ", the formulas allow " + std::to_string(before) + " to " + std::to_string(most));
  }
  return 0;
}
