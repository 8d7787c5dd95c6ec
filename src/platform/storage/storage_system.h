#pragma once

#include <filesystem>

#include "platform/core/world_system.h"
#include "platform/storage/file_io.h"
#include "platform/storage/file_system.h"
#include "platform/storage/preference_store.h"

namespace sky {

// The world's storage: the file system the game's files live on, the data directory and the game's
// one preference store. The app points it at the data directory before the first scene loads; until
// then the store lives in memory only.
class StorageSystem : public WorldSystem {
 public:
  explicit StorageSystem(World& world) : WorldSystem(world) {}

  // The disk unless a test or a fuzz target says otherwise; set before the data directory.
  void SetFileSystem(FileSystem& fileSystem) { fs_ = &fileSystem; }
  FileSystem& fileSystem() const { return *fs_; }
  FileIo io() const { return FileIo(*fs_); }

  // Loads the preference store of that directory (a damaged file is moved aside there).
  void SetDataDirectory(const std::filesystem::path& directory);
  const std::filesystem::path& dataDirectory() const { return directory_; }
  PreferenceStore& prefs() { return prefs_; }

 private:
  FileSystem* fs_ = &FileSystem::Disk();
  std::filesystem::path directory_;
  PreferenceStore prefs_;
};

}  // namespace sky
