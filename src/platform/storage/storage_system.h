#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/world_system.h"
#include "platform/storage/file_io.h"
#include "platform/storage/file_system.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/save_writer.h"

namespace sky {

// The world's storage: the file system the game's files live on, the data directory, the writer that
// saves them off the frame, and the game's one preference store. The app points it at the data
// directory before the first scene loads; until then the store lives in memory only.
//
// Writes asked for during a frame are made by the writer; whatever is still on its way is made before
// a scene changes (the next scene reads what the last one saved), when the game is suspended, and
// when the world ends.
class StorageSystem : public WorldSystem {
 public:
  explicit StorageSystem(World& world) : WorldSystem(world) {}
  ~StorageSystem() override;

  // The disk unless a test or a fuzz target says otherwise; set before the data directory.
  void SetFileSystem(FileSystem& fileSystem) { fs_ = &fileSystem; }
  FileSystem& fileSystem() const { return *fs_; }
  FileIo io() const { return FileIo(*fs_); }
  // How the writer works: in-line (the default, one thread for tests and a platform without threads)
  // or on a worker thread. Set before the data directory.
  void SetWriterMode(SaveWriter::Mode mode) { mode_ = mode; }
  // The lock the game holds on its data directory, which every write follows (DirectoryLock); it
  // must outlive the world. Set before the data directory.
  void SetDirectoryLock(DirectoryLock* lock) { lock_ = lock; }

  // Starts the writer and loads the preference store of that directory (a damaged file is moved
  // aside there).
  void SetDataDirectory(const std::filesystem::path& directory);
  const std::filesystem::path& dataDirectory() const { return directory_; }
  PreferenceStore& prefs() { return prefs_; }

  // Null until there is a data directory.
  SaveWriter* writer() { return writer_.get(); }
  // Whole-file writes of the data directory go through here; without a data directory they are
  // dropped.
  void Write(const std::filesystem::path& path, std::string text);
  // True when the file holds the last text asked for (always, without a data directory).
  bool IsCurrent(const std::filesystem::path& path) const;
  // Every write asked for is made or has failed when this returns.
  void FlushWrites();
  // The files a failed write holds back (SaveWriter::UnwrittenFiles): what the player must be told.
  std::vector<SaveWriter::Unwritten> UnwrittenFiles() const;
  // While a write fails, it is tried again this often (real seconds).
  static constexpr double kRetrySeconds = 5.0;

  void OnFrameEnd() override;
  void OnSceneChange() override;
  void OnSuspend() override;

 private:
  FileSystem* fs_ = &FileSystem::Disk();
  SaveWriter::Mode mode_ = SaveWriter::Mode::InLine;
  DirectoryLock* lock_ = nullptr;
  double lastRetry_ = 0.0;
  std::filesystem::path directory_;
  PreferenceStore prefs_;
  // Declared after the store, so that it is flushed and gone before the store goes.
  std::unique_ptr<SaveWriter> writer_;
};

}  // namespace sky
