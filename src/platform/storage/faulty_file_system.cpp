/*
 * Stands between a caller and another file system and decides call by call whether to pass the
 * call on or refuse it. Each operation first asks Admit, which records changes and applies the
 * plan; only an admitted call reaches the inner file system, and the answers to most changes then
 * pass through Counted. The plan, the counters and the trace share one mutex, which is released
 * before the inner call runs.
 */
#include "platform/storage/faulty_file_system.h"

#include <cstdio>
#include <cstdlib>

namespace sky {

void FaultyFileSystem::SetPlan(Plan plan) {
  std::lock_guard lock(mutex_);
  plan_ = plan;
  // changes_ is not reset, so without a path text the plan's number counts from the start of this
  // object: after 5 changes, at = 6 hits the next one. With a text set, counting starts afresh and
  // at = 1 hits the next match.
  matching_ = 0;
  refused_ = 0;
}

void FaultyFileSystem::SetOnlyPath(std::string text) {
  std::lock_guard lock(mutex_);
  onlyPath_ = std::move(text);
  matching_ = 0;
}

void FaultyFileSystem::Heal() {
  std::lock_guard lock(mutex_);
  plan_ = Plan{};
}

// Runs with mutex_ already held by Admit, so it must not lock it again.
void FaultyFileSystem::GiveIn() {
  plan_ = Plan{};
  stopped_ = false;
}

bool FaultyFileSystem::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

int64_t FaultyFileSystem::changes() const {
  std::lock_guard lock(mutex_);
  return changes_;
}

std::vector<FaultyFileSystem::Call> FaultyFileSystem::trace() const {
  std::lock_guard lock(mutex_);
  return trace_;
}

std::error_code FaultyFileSystem::Counted(std::error_code result) {
  std::lock_guard lock(mutex_);
  // One success ends the row, so only refusals with no counted success between them add up.
  if (!result) {
    innerRefusals_ = 0;
    return result;
  }
  // A real disk cannot be healed: code that would try again for ever is stopped here, with a word.
  if (++innerRefusals_ > kPatience) {
    std::fprintf(stderr, "The disk refused %lld writes in a row and was asked again each time: %s\n",
                 static_cast<long long>(innerRefusals_), result.message().c_str());
    std::abort();
  }
  return result;
}

std::error_code FaultyFileSystem::Admit(FileOperation operation, const std::filesystem::path& path) {
  std::lock_guard lock(mutex_);
  // A stop refuses reads and other paths too, and refused calls enter neither the trace nor the
  // numbering. The stopping call counts as the first refusal, so 9999 more are refused before the
  // disk gives in.
  if (stopped_) {
    if (++refused_ <= kPatience) return std::make_error_code(std::errc::io_error);
    GiveIn();
  }
  if (!ChangesDisk(operation)) return {};
  trace_.push_back(Call{operation, path.string()});
  ++changes_;
  const bool oneFile = !onlyPath_.empty();
  // Calls on a handle come with an empty path, so under a path text they go through uncounted.
  // With "save.json", creating save.json.tmp-1-1 is match 1 and renaming it to save.json is match
  // 2.
  if (oneFile && path.string().find(onlyPath_) == std::string::npos) return {};
  const int64_t number = oneFile ? ++matching_ : changes_;
  switch (plan_.fault) {
    case Fault::None:
      return {};
    case Fault::FailOnce:
      return number == plan_.at ? std::make_error_code(plan_.error) : std::error_code();
    case Fault::FailFromThen:
      // With at = 3 and no path text, changes 3 to 10002 fail; change 10003 finds the patience
      // used up, drops the plan and goes through.
      if (number < plan_.at) return {};
      if (++refused_ <= kPatience) return std::make_error_code(plan_.error);
      GiveIn();
      return {};
    case Fault::Stop:
      if (number < plan_.at) return {};
      stopped_ = true;
      ++refused_;
      return std::make_error_code(std::errc::io_error);
  }
  return {};
}

std::error_code FaultyFileSystem::CreateNew(const std::filesystem::path& path, Handle* handle) {
  if (std::error_code error = Admit(FileOperation::CreateNew, path)) return error;
  return Counted(inner_.CreateNew(path, handle));
}

std::error_code FaultyFileSystem::Write(Handle handle, std::string_view bytes) {
  if (std::error_code error = Admit(FileOperation::Write, {})) return error;
  return Counted(inner_.Write(handle, bytes));
}

std::error_code FaultyFileSystem::Flush(Handle handle) {
  if (std::error_code error = Admit(FileOperation::Flush, {})) return error;
  return Counted(inner_.Flush(handle));
}

std::error_code FaultyFileSystem::Close(Handle handle) {
  // A close that is refused still lets the descriptor go, as close(2) does.
  const std::error_code error = Admit(FileOperation::Close, {});
  // stopped() locks mutex_ itself, which works because Admit has let it go. After a stop not even
  // the close is passed on; for a planned failure it is, and its own result gives way to the
  // planned error.
  if (!stopped()) {
    const std::error_code closed = inner_.Close(handle);
    if (!error) return closed;
  }
  return error;
}

std::error_code FaultyFileSystem::OpenForRead(const std::filesystem::path& path, Handle* handle,
                                              FileStatus* status) {
  if (std::error_code error = Admit(FileOperation::OpenForRead, path)) return error;
  return inner_.OpenForRead(path, handle, status);
}

std::error_code FaultyFileSystem::Read(Handle handle, char* buffer, size_t size, size_t* got) {
  if (std::error_code error = Admit(FileOperation::Read, {})) return error;
  return inner_.Read(handle, buffer, size, got);
}

std::error_code FaultyFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  // The target is what the trace and the path text see, not the temporary name it comes from.
  if (std::error_code error = Admit(FileOperation::Rename, to)) return error;
  return Counted(inner_.Rename(from, to));
}

std::error_code FaultyFileSystem::FlushFolder(const std::filesystem::path& folder) {
  if (std::error_code error = Admit(FileOperation::FlushFolder, folder)) return error;
  return Counted(inner_.FlushFolder(folder));
}

std::error_code FaultyFileSystem::CreateFolders(const std::filesystem::path& folder) {
  if (std::error_code error = Admit(FileOperation::CreateFolders, folder)) return error;
  return Counted(inner_.CreateFolders(folder));
}

std::error_code FaultyFileSystem::Remove(const std::filesystem::path& path) {
  if (std::error_code error = Admit(FileOperation::Remove, path)) return error;
  return inner_.Remove(path);
}

std::error_code FaultyFileSystem::List(const std::filesystem::path& folder, std::vector<std::string>* names) {
  if (std::error_code error = Admit(FileOperation::List, folder)) return error;
  return inner_.List(folder, names);
}

std::error_code FaultyFileSystem::Status(const std::filesystem::path& path, FileStatus* status) {
  if (std::error_code error = Admit(FileOperation::Status, path)) return error;
  return inner_.Status(path, status);
}

bool FaultyFileSystem::EntryExists(const std::filesystem::path& path) {
  // A bool cannot carry the error, so a refused look reads as "no entry".
  if (Admit(FileOperation::EntryExists, path)) return false;
  return inner_.EntryExists(path);
}

std::error_code FaultyFileSystem::LockFolder(const std::filesystem::path& folder,
                                             std::unique_ptr<FolderLock>* lock) {
  if (std::error_code error = Admit(FileOperation::LockFolder, folder)) return error;
  return inner_.LockFolder(folder, lock);
}

}  // namespace sky
