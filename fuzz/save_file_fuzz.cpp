// Arbitrary bytes as "buildings.json" in a data directory held in memory: BuildingData loads it with
// the game's own limits (or moves it aside) without a crash, and a city that loaded saves and loads
// back to the same records, with nothing left out the second time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "city_data/building_data.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/memory_file_system.h"
#include "platform/storage/storage_system.h"
#include "scenes/persistent_objects.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDataDirectory = "/data";

struct Harness {
  sky::MemoryFileSystem disk;
  std::unique_ptr<sky::World> world;
  sky::BuildingData* data = nullptr;
};

Harness& TheHarness() {
  static Harness* harness = [] {
    auto* h = new Harness;
    h->disk.CreateFolders(kDataDirectory);
    h->world = std::make_unique<sky::World>();
    sky::StorageSystem& storage = h->world->System<sky::StorageSystem>();
    storage.SetFileSystem(h->disk);
    storage.SetDataDirectory(kDataDirectory);
    h->data = &h->world->Create("CityData").Add<sky::BuildingData>();
    h->data->cityLimits = sky::PersistentObjects::Limits();
    return h;
  }();
  return *harness;
}

std::vector<std::array<int32_t, 9>> Records(const sky::BuildingData& data) {
  std::vector<std::array<int32_t, 9>> out;
  for (const auto& r : data.placedBuildings) {
    if (!r) continue;
    out.push_back({r->buildingTypeIndex, r->gridX, r->gridZ, r->blockCount, r->quality, r->expectedPopulation,
                   r->actualPopulation, r->coins, r->pendingCost});
  }
  return out;
}

// Files moved aside by earlier inputs would pile up over millions of runs.
void ClearDirectory(sky::FileSystem& disk) {
  std::vector<std::string> names;
  disk.List(kDataDirectory, &names);
  for (const std::string& name : names) disk.Remove(kDataDirectory / name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sky::Log::SetEcho(false);
  TheHarness();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  Harness& h = TheHarness();
  ClearDirectory(h.disk);
  h.disk.Put(kDataDirectory / sky::BuildingData::kSaveFileName,
             std::string_view(reinterpret_cast<const char*>(bytes), size));
  h.data->placedBuildings.clear();
  h.data->pendingCost = 0;
  h.data->LoadFromJson();

  const auto loaded = Records(*h.data);
  const int32_t cost = h.data->pendingCost;
  sky::StorageSystem& storage = h.world->System<sky::StorageSystem>();
  h.data->SaveToJson();
  storage.FlushWrites();
  h.data->placedBuildings.clear();
  h.data->pendingCost = 0;
  sky::LogCapture log;
  h.data->LoadFromJson();
  storage.FlushWrites();
  if (Records(*h.data) != loaded || h.data->pendingCost != cost) {
    std::fprintf(stderr, "save_file_fuzz: the saved city does not load back the same\n");
    std::abort();
  }
  if (log.ErrorCount() > 0) {
    std::fprintf(stderr, "save_file_fuzz: the saved city is not read whole: %s\n",
                 log.lines()[0].text.c_str());
    std::abort();
  }
  return 0;
}
