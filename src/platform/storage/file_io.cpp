/*
 * Reads whole files up to a size limit and replaces them so that a reader finds either the old
 * text or the new one. A replace writes a temporary file next to the target, flushes it, renames
 * it over the target and flushes the folder; the order matters, since a rename ahead of the flush
 * could leave a name with incomplete contents after a power cut. A finished replace is told to one
 * listener shared by the whole process. Files can also be set aside under a stamped name, and
 * temporaries left by an interrupted run can be swept up.
 */
#include "platform/storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace sky {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr size_t kReadChunk = 1 << 16;

// A static inside a function is made on first use, so the mutex and the listener below are ready
// even for code that runs during static initialisation.
std::mutex& ListenerMutex() {
  static std::mutex mutex;
  return mutex;
}

FileIo::ReplacedListener& Listener() {
  static FileIo::ReplacedListener listener;
  return listener;
}

void TellReplaced(const fs::path& path) {
  FileIo::ReplacedListener listener;
  {
    std::lock_guard lock(ListenerMutex());
    // Copied under the lock and called outside it, so a listener may itself call
    // SetReplacedListener without a deadlock.
    listener = Listener();
  }
  if (listener) listener(path);
}

// A bare name such as "save.json" has an empty parent, which cannot be opened as a folder; "."
// stands in for it.
fs::path FolderOf(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

std::string Describe(const char* step, const std::error_code& error) {
  return std::string(step) + ": " + error.message();
}

// Fixed widths make names sort by time, and there are no colons: 7 hours, 8 minutes and 9 seconds
// end as T070809Z.
std::string UtcStamp() {
  auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  auto day = std::chrono::floor<std::chrono::days>(now);
  std::chrono::year_month_day date{day};
  std::chrono::hh_mm_ss clock{now - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02ld%02ld%02ldZ", int(date.year()), unsigned(date.month()),
                unsigned(date.day()), long(clock.hours().count()), long(clock.minutes().count()),
                long(clock.seconds().count()));
  return text;
}

std::string TooLong() {
  return "it is longer than " + std::to_string(FileIo::kMaxReadBytes >> 20) + " MB";
}

// One atomic replace through a file system; the first failing step is kept for the caller.
class AtomicReplace {
 public:
  AtomicReplace(FileSystem& fs, const fs::path& path, std::string_view text)
      : fs_(fs), path_(path), folder_(FolderOf(path)), text_(text) {}

  bool Run(std::string* failure) {
    // The && chain stops at the first step that fails, so failure_ names that step and the
    // clean-up cannot overwrite it.
    const bool done = CreateTemporary() && WriteAndClose() && MoveIntoPlace();
    if (!done && failure) *failure = failure_;
    if (!done) CleanUp();
    return done;
  }

 private:
  bool Fail(const char* step, const std::error_code& error) {
    failure_ = Describe(step, error);
    return false;
  }

  // The temporary lies in the target's own folder because a rename is atomic only within one file
  // system. Process id and counter keep names apart: process 42 may make save.json.tmp-42-1, then
  // save.json.tmp-42-2.
  std::error_code TryCreate() {
    static std::atomic<unsigned> counter{0};
    const std::string stem =
        path_.filename().string() + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-";
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
      temp_ = folder_ / (stem + std::to_string(++counter));
      error = fs_.CreateNew(temp_, &handle_);
      if (!error) {
        open_ = true;
        return error;
      }
      // Only a taken name is worth another number; any other error would come back each time. A
      // leftover from an earlier process with the same id is stepped over this way.
      if (error != std::errc::file_exists) break;
    }
    // Nothing was created, so CleanUp must find no name to remove.
    temp_.clear();
    return error;
  }

  bool CreateTemporary() {
    std::error_code error = TryCreate();
    // The data folder was removed while the game ran: make it again rather than lose every save.
    if (error == std::errc::no_such_file_or_directory) {
      if (std::error_code made = fs_.CreateFolders(folder_)) return Fail("making the folder again", made);
      // The new folder's entry is in its own parent, so that one is flushed. Creation is then
      // tried just once more.
      if (std::error_code flushed = fs_.FlushFolder(FolderOf(folder_)))
        return Fail("flushing the folder that holds it", flushed);
      error = TryCreate();
    }
    return !error || Fail("creating the temporary file", error);
  }

  bool WriteAndClose() {
    if (std::error_code error = fs_.Write(handle_, text_)) return Fail("writing", error);
    if (std::error_code error = fs_.Flush(handle_)) return Fail("flushing", error);
    // Cleared before the close, so that CleanUp does not close the same handle again when the
    // close reports an error.
    open_ = false;
    if (std::error_code error = fs_.Close(handle_)) return Fail("closing", error);
    return true;
  }

  bool MoveIntoPlace() {
    if (std::error_code error = fs_.Rename(temp_, path_)) return Fail("renaming", error);
    // The temporary name is gone after the rename. If the flush below fails, Run returns false
    // although the new text already stands under the target's name.
    temp_.clear();
    if (std::error_code error = fs_.FlushFolder(folder_)) return Fail("flushing the folder", error);
    return true;
  }

  void CleanUp() {
    if (open_) fs_.Close(handle_);
    if (!temp_.empty()) fs_.Remove(temp_);
  }

  FileSystem& fs_;
  fs::path path_;
  fs::path folder_;
  std::string_view text_;
  fs::path temp_;
  FileSystem::Handle handle_ = -1;
  bool open_ = false;
  std::string failure_;
};

}  // namespace

FileIo::ReadResult FileIo::Read(const fs::path& path) const {
  ReadResult result;
  auto unreadable = [&result](std::string reason) {
    result.outcome = ReadResult::Outcome::Unreadable;
    result.text.clear();
    result.reason = std::move(reason);
    return result;
  };
  // The look does not follow links on a disk, so a dangling link passes here and is then reported
  // as unreadable, not as absent.
  if (!fs_->EntryExists(path)) return result;
  FileStatus status;
  if (std::error_code error = fs_->Status(path, &status)) return unreadable(Describe("looking at it", error));
  // A pipe would never end and a device such as /dev/zero never stop: only plain files are read.
  if (status.kind != FileKind::Regular) return unreadable("it is not a regular file");
  if (status.size > kMaxReadBytes) return unreadable(TooLong());
  FileSystem::Handle handle = -1;
  if (std::error_code error = fs_->OpenForRead(path, &handle, &status))
    return unreadable(Describe("opening", error));
  std::string text;
  std::string reason;
  // Checked again on the opened file, since the name may have come to mean something else after
  // the first look.
  if (status.kind != FileKind::Regular) reason = "it is not a regular file";
  std::vector<char> buffer(kReadChunk);
  while (reason.empty()) {
    size_t got = 0;
    if (std::error_code error = fs_->Read(handle, buffer.data(), buffer.size(), &got)) {
      reason = Describe("reading", error);
    } else if (got == 0) {
      break;
    } else if (text.size() + got > kMaxReadBytes) {
      reason = TooLong();  // it grew after the look
    } else {
      text.append(buffer.data(), got);
    }
  }
  // Every way out of the loop comes through here, so the handle is closed on success and on
  // failure alike.
  fs_->Close(handle);
  if (!reason.empty()) return unreadable(reason);
  result.outcome = ReadResult::Outcome::Read;
  result.text = std::move(text);
  return result;
}

bool FileIo::Exists(const fs::path& path) const {
  return fs_->EntryExists(path);
}

bool FileIo::Replace(const fs::path& path, std::string_view text, std::string* failure) const {
  if (!AtomicReplace(*fs_, path, text).Run(failure)) return false;
  TellReplaced(path);
  return true;
}

// For save.json and the mark "bad" the first try is save.json.bad-<stamp>, then the same with -2,
// up to -1000. Only a second file in the same second needs a number.
std::optional<fs::path> FileIo::FreeAsideName(const fs::path& path, std::string_view mark) const {
  const std::string base = path.string() + "." + std::string(mark) + "-" + UtcStamp();
  for (int copy = 1; copy <= 1000; ++copy) {
    fs::path target = copy == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(copy));
    if (!fs_->EntryExists(target)) return target;
  }
  return std::nullopt;
}

std::optional<fs::path> FileIo::MoveAside(const fs::path& path, std::string* failure) const {
  std::optional<fs::path> target = FreeAsideName(path);
  if (!target) {
    if (failure) *failure = "every name for a copy is taken";
    return std::nullopt;
  }
  if (std::error_code error = fs_->Rename(path, *target)) {
    if (failure) *failure = Describe("renaming", error);
    return std::nullopt;
  }
  // When this flush fails the file has already moved, although the caller gets nullopt.
  if (std::error_code error = fs_->FlushFolder(FolderOf(path))) {
    if (failure) *failure = Describe("flushing the folder", error);
    return std::nullopt;
  }
  return target;
}

std::optional<fs::path> FileIo::CopyAside(const fs::path& path, std::string_view text, std::string* failure,
                                          std::string_view mark) const {
  std::optional<fs::path> target = FreeAsideName(path, mark);
  if (!target) {
    if (failure) *failure = "every name for a copy is taken";
    return std::nullopt;
  }
  // Goes through the atomic replace, so the listener hears of the copy's path as well.
  if (!Replace(*target, text, failure)) return std::nullopt;
  return target;
}

bool FileIo::IsTemporaryName(std::string_view name) {
  return name.find(kTemporaryMark) != std::string_view::npos;
}

// Goes by the name alone and would also take the temporary of a replace still under way, whose
// rename would then fail. Call it before writing to the folder starts. A folder that cannot be
// listed counts as 0 removed.
int FileIo::RemoveLeftoverTemporaries(const fs::path& folder) const {
  std::vector<std::string> names;
  if (fs_->List(folder, &names)) return 0;
  int removed = 0;
  for (const std::string& name : names) {
    if (IsTemporaryName(name) && !fs_->Remove(folder / name)) ++removed;
  }
  return removed;
}

void FileIo::SetReplacedListener(ReplacedListener listener) {
  std::lock_guard lock(ListenerMutex());
  Listener() = std::move(listener);
}

// Uses system calls directly, not fs_, and unlike Read it accepts pipes and devices. The size
// limit is what ends an endless one; opening a pipe waits until somebody writes to it.
std::optional<std::string> FileIo::ReadInput(const fs::path& path, std::string* failure) {
  auto fail = [failure](std::string why) -> std::optional<std::string> {
    if (failure) *failure = std::move(why);
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat info {};
  // A folder can be opened for reading and fails only at the first read, so it is caught here with
  // a clearer reason.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return fail("it is a folder");
  }
  std::string text;
  std::vector<char> buffer(kReadChunk);
  while (true) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Taken before the close, which may change errno.
      const std::string why = std::strerror(errno);
      ::close(fd);
      return fail(why);
    }
    if (got == 0) break;
    if (text.size() + static_cast<size_t>(got) > kMaxReadBytes) {
      ::close(fd);
      return fail(TooLong());
    }
    text.append(buffer.data(), static_cast<size_t>(got));
  }
  ::close(fd);
  return text;
}

}  // namespace sky
