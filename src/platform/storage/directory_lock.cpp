/*
 * Owns the one FolderLock of a running game and takes it again when the path comes to name a
 * different folder. Take and Follow both go through TakeLocked, which needs mutex_ held already,
 * since a std::mutex cannot be locked twice by one thread.
 */
#include "platform/storage/directory_lock.h"

#include <utility>

#include "platform/core/log.h"

namespace sky {

DirectoryLock::DirectoryLock(FileSystem& fileSystem, std::filesystem::path directory)
    : fs_(fileSystem), directory_(std::move(directory)) {}

std::error_code DirectoryLock::Take() {
  std::lock_guard guard(mutex_);
  return TakeLocked();
}

std::error_code DirectoryLock::TakeLocked() {
  std::unique_ptr<FolderLock> fresh;
  const std::error_code error = fs_.LockFolder(directory_, &fresh);
  if (!error) {
    // The previous lock is destroyed only here, after the new one is won; a failed try leaves it
    // in place.
    lock_ = std::move(fresh);
  } else if (error != std::errc::resource_unavailable_try_again) {
    unsupported_ = true;
  }
  return error;
}

std::error_code DirectoryLock::Follow() {
  std::lock_guard guard(mutex_);
  if (unsupported_ || (lock_ && lock_->Holds(directory_))) return {};
  FileStatus status;
  if (fs_.Status(directory_, &status) || status.kind != FileKind::Folder) return {};
  const bool had = lock_ != nullptr;
  const std::error_code error = TakeLocked();
  if (!error && had)
    Log::Info("The data directory \"" + directory_.string() + "\" was made again; it is locked anew");
  // Any other error has just set unsupported_, so the game goes on without a lock.
  return error == std::errc::resource_unavailable_try_again ? error : std::error_code();
}

bool DirectoryLock::held() const {
  std::lock_guard guard(mutex_);
  return lock_ != nullptr;
}

}  // namespace sky
