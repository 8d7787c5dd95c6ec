#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/file_system.h"

namespace sky {

// A file system held in memory that remembers what has been made durable: each file the length it had
// at its last Flush, each folder its entries at its last FlushFolder. Crash() then does to it what a
// power cut does to a disk, so a test can stop the game at any call and look at what the next start
// would find. Fuzzing runs on it too, with no disk in the way. Relative paths count from the root.
class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;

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
  std::error_code Status(const std::filesystem::path& path, FileStatus* status) override;
  bool EntryExists(const std::filesystem::path& path) override;
  std::error_code LockFolder(const std::filesystem::path& folder, std::unique_ptr<FolderLock>* lock) override;

  // The power goes: every open file is gone, and what was not flushed is dropped. With seed 0 each
  // file is cut back to its last flushed length and each folder returns to its entries at its last
  // flush. Any other seed draws from it, for each file, how much of what was written since its flush
  // survives, and for each entry changed since its folder's flush, whether the change survives: a
  // disk may keep any part of what it was not asked to keep.
  void Crash(uint64_t seed);

  // For tests: the text of a file (nullopt when there is none), a durable file written in one go, and
  // the names in a folder, sorted.
  std::optional<std::string> Contents(const std::filesystem::path& path) const;
  void Put(const std::filesystem::path& path, std::string_view text);
  std::set<std::string> Names(const std::filesystem::path& folder) const;

 private:
  struct Node;
  using NodePtr = std::shared_ptr<Node>;
  struct OpenFile {
    NodePtr node;
    size_t position = 0;
    bool writing = false;
  };
  class Lock;

  // The folder that holds `path` and the name in it; null when a folder on the way is missing.
  Node* ParentOf(const std::filesystem::path& path, std::string* name, std::error_code* error) const;
  NodePtr Find(const std::filesystem::path& path) const;
  OpenFile* Opened(Handle handle);
  void Unlock(const Node* folder);

  mutable std::mutex mutex_;
  NodePtr root_;
  std::map<Handle, OpenFile> open_;
  Handle nextHandle_ = 1;
  std::set<const Node*> locked_;
};

}  // namespace sky
