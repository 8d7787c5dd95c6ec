/*
 * Declares an implementation of FileSystem that adds no state of its own, so whatever must last
 * between calls lives in the handles and lock objects it gives out. A handle from CreateNew or
 * OpenForRead has to go back through Close, and a folder lock ends with its object.
 */
#pragma once

#include "platform/storage/file_system.h"

namespace sky {

// The machine's file system through POSIX calls; a handle is a file descriptor.
class DiskFileSystem : public FileSystem {
 public:
  std::error_code CreateNew(const std::filesystem::path& path, Handle* handle) override;
  std::error_code Write(Handle handle, std::string_view bytes) override;
  std::error_code Flush(Handle handle) override;
  std::error_code Close(Handle handle) override;
  std::error_code OpenForRead(const std::filesystem::path& path, Handle* handle, FileStatus* status) override;
  std::error_code Read(Handle handle, char* buffer, size_t size, size_t* got) override;
  std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  std::error_code FlushFolder(const std::filesystem::path& folder) override;
  std::error_code CreateFolders(const std::filesystem::path& folder) override;
  std::error_code Remove(const std::filesystem::path& path) override;
  std::error_code List(const std::filesystem::path& folder, std::vector<std::string>* names) override;
  // Follows links, unlike EntryExists: for a dangling link this reports a missing file and
  // EntryExists says true.
  std::error_code Status(const std::filesystem::path& path, FileStatus* status) override;
  bool EntryExists(const std::filesystem::path& path) override;
  std::error_code LockFolder(const std::filesystem::path& folder, std::unique_ptr<FolderLock>* lock) override;
};

}  // namespace sky
