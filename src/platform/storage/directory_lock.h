#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/storage/file_system.h"

namespace sky {

// The lock that keeps one game to a data directory, held from the start to the end of the game. It
// follows the directory the game writes to: a directory removed while the game runs is made again by
// the next save, and the lock is taken on the new one, so a second game still finds it held. Safe to
// use from the writer's thread.
class DirectoryLock {
 public:
  DirectoryLock(FileSystem& fileSystem, std::filesystem::path directory);

  // Takes the lock. resource_unavailable_try_again: another game holds it. Any other error means the
  // file system has no locks (some network and browser ones); the lock is then never tried again.
  std::error_code Take();
  // Before and after each write: the lock is on the directory that the path names now, taken again
  // when that is another one. resource_unavailable_try_again when another game holds that one (then
  // nothing of this game may be written there). A missing directory is no error: the write makes it.
  std::error_code Follow();
  bool held() const;

 private:
  std::error_code TakeLocked();

  FileSystem& fs_;
  const std::filesystem::path directory_;
  mutable std::mutex mutex_;
  std::unique_ptr<FolderLock> lock_;
  bool unsupported_ = false;
};

}  // namespace sky
