#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/scratch_directory.h"
#include "platform/storage/storage_system.h"

namespace sky::testing {

// A world on a fresh data directory that can be "restarted": a new world with the same seed and
// screen on the same folder, as the next start of the game sees it. Frames are 1/60 s.
class CityTestWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit CityTestWorld(WorldConfig config = {}) : config_(config) { Restart(); }

  World& world() { return *world_; }
  PreferenceStore& prefs() { return world_->System<StorageSystem>().prefs(); }
  const std::filesystem::path& dir() const { return dir_.path(); }
  // The save file, once what is on its way to it has been written.
  std::filesystem::path SaveFile() {
    Flush();
    return dir_ / "buildings.json";
  }
  // What a fresh start would read from the preference file (once what is on its way is written).
  PreferenceStore PrefsOnDisk() {
    Flush();
    return PreferenceStore::ReadOnly(dir_.path());
  }
  // Makes every write asked for so far.
  void Flush() { world_->System<StorageSystem>().FlushWrites(); }
  std::set<std::string> Entries() const { return dir_.Entries(); }

  void Restart() {
    world_.reset();
    world_ = std::make_unique<World>(config_);
    world_->System<StorageSystem>().SetDataDirectory(dir_.path());
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_->Step(kFrame);
  }

 private:
  WorldConfig config_;
  ScratchDirectory dir_;
  std::unique_ptr<World> world_;
};

}  // namespace sky::testing
