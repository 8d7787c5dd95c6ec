// A saved city read, checked and placed: the planning scene built on a save file of N records on
// distinct cells (a grid of 100 x 100 allowed for the purpose), until every model stands. The floor
// is the same for a tenth of the records in the same run: x_floor, the time of N records over ten
// times that of N / 10, is 1 when the cost grows with the city and 10 when it grows with its square.
// And 20,000 records on one cell, of which the load keeps the first (each other one gets its error
// line): beside the floor of parsing and checking the same text alone, x_floor shows what the scene
// adds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "city_data/building_data.h"
#include "city_data/city_file.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/memory_file_system.h"
#include "platform/storage/storage_system.h"
#include "scene_names/scene_names.h"
#include "scenes/planning_scene.h"
#include "scenes/scene_registry.h"

namespace sky {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kSide = 100;

std::string CityText(int records, bool oneCell) {
  std::string text = "{\"list\": [";
  for (int i = 0; i < records; ++i) {
    const int x = oneCell ? 3 : i % kSide;
    const int z = oneCell ? 3 : i / kSide;
    if (i > 0) text += ",";
    text += "{\"buildingTypeIndex\": " + std::to_string(i % 9) + ", \"gridX\": " + std::to_string(x) +
            ", \"gridZ\": " + std::to_string(z) +
            ", \"blockCount\": 10, \"quality\": 80, \"expectedPopulation\": 100, \"actualPopulation\": 90}";
  }
  return text + "], \"pendingCost\": 0}";
}

// Seconds from an empty world to the first frame of the planning scene with every model placed.
double LoadAndPlace(const std::string& text) {
  MemoryFileSystem disk;
  disk.Put("/data/buildings.json", text);
  World world;
  StorageSystem& storage = world.System<StorageSystem>();
  storage.SetFileSystem(disk);
  storage.SetDataDirectory("/data");
  world.RegisterScene(SceneNames::kPlanningScene, [](World& w) {
    PlanningScene::Build(w);
    // The scene's own limits stop at the stored stage's cells (the last one has 16 x 16).
    if (Entity* holder = w.FindByName("BuildingData"))
      if (BuildingData* data = holder->Get<BuildingData>()) {
        data->cityLimits.records.gridSize = kSide;
        data->cityLimits.firstGridSize = 0;
        data->cityLimits.firstTypeCount = 0;
      }
  });
  const auto begin = Clock::now();
  world.LoadSceneNow(SceneNames::kPlanningScene);
  world.Step(1.0f / 60.0f);
  const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  benchmark::DoNotOptimize(BuildingData::Instance()->placedBuildings.size());
  return seconds;
}

void BM_LoadAndPlaceACity(benchmark::State& state) {
  Log::SetEcho(false);
  const int records = static_cast<int>(state.range(0));
  const std::string city = CityText(records, false);
  const std::string tenth = CityText(records / 10, false);
  double total = 0.0, floor = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    floor += LoadAndPlace(tenth);
    state.ResumeTiming();
    total += LoadAndPlace(city);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["seconds"] = total / n;
  state.counters["x_floor"] = total / (10.0 * floor);
}
BENCHMARK(BM_LoadAndPlaceACity)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LoadTwentyThousandOnOneCell(benchmark::State& state) {
  Log::SetEcho(false);
  const std::string stacked = CityText(20000, true);
  RecordLimits limits;
  limits.gridSize = kSide;
  double total = 0.0, floor = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto begin = Clock::now();
    benchmark::DoNotOptimize(CityFile::Parse(stacked, limits).records.size());
    floor += std::chrono::duration<double>(Clock::now() - begin).count();
    state.ResumeTiming();
    total += LoadAndPlace(stacked);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["seconds"] = total / n;
  state.counters["x_floor"] = total / floor;
}
BENCHMARK(BM_LoadTwentyThousandOnOneCell)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace sky
