#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sky {

// What a path names.
enum class FileKind { Missing, Regular, Folder, Other };

struct FileStatus {
  FileKind kind = FileKind::Missing;
  uint64_t size = 0;  // bytes of a regular file
};

// What each call of a FileSystem is, so that a test can tell the calls that change the disk from those
// that only look.
enum class FileOperation {
  CreateNew,
  Write,
  Flush,
  Close,
  OpenForRead,
  Read,
  Rename,
  FlushFolder,
  CreateFolders,
  Remove,
  List,
  Status,
  EntryExists,
  LockFolder,
};

const char* FileOperationName(FileOperation operation);
// True for the calls that can change what is on disk.
bool ChangesDisk(FileOperation operation);

// Held while a folder is locked; the lock goes with it.
class FolderLock {
 public:
  virtual ~FolderLock() = default;
  // Whether the folder that `folder` names now is the one locked: false once it was removed (and
  // perhaps made again), so the lock holds a folder nobody reaches by that name any more.
  virtual bool Holds(const std::filesystem::path& folder) const = 0;
};

// Every open, write, flush, rename, folder flush and folder creation of the game's files goes through
// one of these: the disk in the game, a folder in memory for fuzzing, a wrapper that makes calls fail
// or stops the "process" at a chosen call for tests. Errors are errno values as std::error_code;
// a call never throws. Safe to call from several threads.
class FileSystem {
 public:
  using Handle = int64_t;

  virtual ~FileSystem() = default;

  // Creates a file that must not exist yet, for writing.
  virtual std::error_code CreateNew(const std::filesystem::path& path, Handle* handle) = 0;
  virtual std::error_code Write(Handle handle, std::string_view bytes) = 0;
  // Makes what was written to the file durable.
  virtual std::error_code Flush(Handle handle) = 0;
  virtual std::error_code Close(Handle handle) = 0;

  // Opens for reading, following links, without waiting on anything (a pipe with no writer opens at
  // once); `status` is what was opened.
  virtual std::error_code OpenForRead(const std::filesystem::path& path, Handle* handle,
                                      FileStatus* status) = 0;
  // Up to `size` bytes; 0 in `got` at the end of the file.
  virtual std::error_code Read(Handle handle, char* buffer, size_t size, size_t* got) = 0;

  // Replaces `to` by `from` in one step.
  virtual std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Makes the folder's entries (files created, renamed or removed in it) durable.
  virtual std::error_code FlushFolder(const std::filesystem::path& folder) = 0;
  // The folder and any missing parents.
  virtual std::error_code CreateFolders(const std::filesystem::path& folder) = 0;
  // A file or an empty folder.
  virtual std::error_code Remove(const std::filesystem::path& path) = 0;
  // The names directly inside a folder, in no particular order.
  virtual std::error_code List(const std::filesystem::path& folder, std::vector<std::string>* names) = 0;
  // What the path names, links followed; an error when it cannot be told (Missing is no error).
  virtual std::error_code Status(const std::filesystem::path& path, FileStatus* status) = 0;
  // The path itself, without following a link at its end: whether there is anything under that name.
  virtual bool EntryExists(const std::filesystem::path& path) = 0;

  // An exclusive lock on a folder, held by this process until `lock` goes; another holder (also in
  // this process) makes it fail with resource_unavailable_try_again.
  virtual std::error_code LockFolder(const std::filesystem::path& folder,
                                     std::unique_ptr<FolderLock>* lock) = 0;

  // The machine's own file system.
  static FileSystem& Disk();
};

}  // namespace sky
