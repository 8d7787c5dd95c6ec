#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/storage/file_system.h"

namespace sky {

// A file system that passes every call on to another one and numbers the calls that change the disk
// (from 1), so that a test can make exactly one of them go wrong: fail once, fail from then on (a
// full disk, a broken one, one that turned read-only), or stop there as a killed process does, after
// which nothing reaches the disk any more (every call fails and does nothing). After a stop the test
// crashes the disk underneath (MemoryFileSystem::Crash) and starts the game again on it.
// A disk that fails from then on, or a stopped one, gives in after refusing kPatience calls (it is
// healed): code that tries again and again without waiting for a reason would otherwise never
// return, and its test must fail rather than hang. A change the disk underneath refuses kPatience
// times in a row ends the process with a line that says so, for the same reason. No test that keeps
// to the rules comes near either.
class FaultyFileSystem : public FileSystem {
 public:
  enum class Fault { None, FailOnce, FailFromThen, Stop };
  static constexpr int64_t kPatience = 10000;
  struct Plan {
    Fault fault = Fault::None;
    int64_t at = 0;  // the number of the call that goes wrong
    std::errc error = std::errc::io_error;
  };
  struct Call {
    FileOperation operation;
    std::string path;  // empty for calls on a handle
  };

  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  void SetPlan(Plan plan);
  // Makes the plan count and fail only the calls on a path that holds this text (a disk full for one
  // file and not the other); empty: every call.
  void SetOnlyPath(std::string text);
  // From now on every call goes through (the disk has room again); the numbering goes on.
  void Heal();
  bool stopped() const;
  // Calls that change the disk made so far, and what each one was.
  int64_t changes() const;
  std::vector<Call> trace() const;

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

 private:
  // Numbers the call and says how it goes: an error to return instead of making it, or none.
  std::error_code Admit(FileOperation operation, const std::filesystem::path& path);
  // Passes on what the disk underneath answered to a change, counting its refusals in a row.
  std::error_code Counted(std::error_code result);
  // Past its patience: the plan is dropped, a stop included.
  void GiveIn();

  FileSystem& inner_;
  mutable std::mutex mutex_;
  Plan plan_;
  std::string onlyPath_;
  int64_t changes_ = 0;
  int64_t matching_ = 0;       // calls on the plan's path since the plan was set
  int64_t refused_ = 0;        // calls the plan failed since it was set
  int64_t innerRefusals_ = 0;  // changes the disk underneath refused in a row
  bool stopped_ = false;
  std::vector<Call> trace_;
};

}  // namespace sky
