#pragma once

#include <filesystem>

#include "platform/core/world_system.h"
#include "platform/storage/preference_store.h"

namespace sky {

// The world's storage: the data directory and the game's one preference store. The app points it at the
// data directory before the first scene loads; until then the store lives in memory only.
class StorageSystem : public WorldSystem {
 public:
  explicit StorageSystem(World& world) : WorldSystem(world) {}

  // Loads the preference store of that directory (a damaged file is moved aside there).
  void SetDataDirectory(const std::filesystem::path& directory);
  const std::filesystem::path& dataDirectory() const { return directory_; }
  PreferenceStore& prefs() { return prefs_; }

 private:
  std::filesystem::path directory_;
  PreferenceStore prefs_;
};

}  // namespace sky
