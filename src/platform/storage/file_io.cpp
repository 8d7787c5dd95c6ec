#include "platform/storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/core/log.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

FileIo::StepHook& Hook() {
  static FileIo::StepHook hook;
  return hook;
}

std::string Quoted(const fs::path& path) {
  std::string text = path.string();
  text.insert(text.begin(), '"');
  text += '"';
  return text;
}

std::string TempPrefix(const fs::path& path) {
  return path.filename().string() + ".tmp-";
}

fs::path FolderOf(const fs::path& path) {
  fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Removes temporaries of `path` that an interrupted earlier write left behind.
void RemoveStaleTemporaries(const fs::path& path) {
  const std::string prefix = TempPrefix(path);
  std::error_code error;
  std::vector<fs::path> stale;
  for (fs::directory_iterator it(FolderOf(path), error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with(prefix)) stale.push_back(it->path());
  }
  for (const fs::path& temp : stale) fs::remove(temp, error);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = ::fsync(fd) == 0;
  int saved = errno;
  ::close(fd);
  errno = saved;
  return synced;
}

// One atomic replace; a failed step leaves `failed_step` naming it and errno telling why.
class AtomicWrite {
 public:
  AtomicWrite(const fs::path& path, std::string_view text) : path_(path), text_(text) {}
  ~AtomicWrite() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }

  bool Run() {
    return CreateTemp() && Step(AtomicWriteStep::AfterTempCreated) && WriteText() &&
           Step(AtomicWriteStep::BeforeFileSync) && SyncAndClose() && Step(AtomicWriteStep::BeforeRename) &&
           Rename() && Step(AtomicWriteStep::BeforeDirectorySync) && SyncFolderStep();
  }

  // What failed and why, for the error line.
  std::string Failure() const { return std::string(failed_action_) + ": " + std::strerror(failed_errno_); }

 private:
  bool Fail(const char* action) {
    failed_action_ = action;
    failed_errno_ = errno;
    return false;
  }

  bool Step(AtomicWriteStep step) {
    if (!Hook() || Hook()(step)) return true;
    errno = EIO;
    return Fail(AtomicWriteStepName(step));
  }

  bool CreateTemp() {
    static unsigned counter = 0;
    const std::string stem =
        (FolderOf(path_) / TempPrefix(path_)).string() + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string candidate = stem + std::to_string(++counter);
      fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) {
        temp_ = candidate;
        return true;
      }
      if (errno != EEXIST) break;
    }
    return Fail("creating the temporary file");
  }

  bool WriteText() {
    size_t half = text_.size() / 2;
    if (!WriteAll(fd_, text_.data(), half)) return Fail("writing");
    if (!Step(AtomicWriteStep::AfterPartialWrite)) return false;
    if (!WriteAll(fd_, text_.data() + half, text_.size() - half)) return Fail("writing");
    return true;
  }

  bool SyncAndClose() {
    if (::fsync(fd_) != 0) return Fail("flushing");
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return Fail("closing");
    return true;
  }

  bool Rename() {
    if (::rename(temp_.c_str(), path_.c_str()) != 0) return Fail("renaming");
    temp_.clear();
    return true;
  }

  bool SyncFolderStep() { return SyncFolder(FolderOf(path_)) || Fail("flushing the folder"); }

  fs::path path_;
  std::string_view text_;
  std::string temp_;
  int fd_ = -1;
  const char* failed_action_ = "";
  int failed_errno_ = 0;
};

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

}  // namespace

const char* AtomicWriteStepName(AtomicWriteStep step) {
  switch (step) {
    case AtomicWriteStep::AfterTempCreated:
      return "AfterTempCreated";
    case AtomicWriteStep::AfterPartialWrite:
      return "AfterPartialWrite";
    case AtomicWriteStep::BeforeFileSync:
      return "BeforeFileSync";
    case AtomicWriteStep::BeforeRename:
      return "BeforeRename";
    case AtomicWriteStep::BeforeDirectorySync:
      return "BeforeDirectorySync";
  }
  return "?";
}

void FileIo::SetStepHook(StepHook hook) {
  Hook() = std::move(hook);
}

bool FileIo::FileExists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

std::optional<std::string> FileIo::ReadWholeFile(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) Log::Error("Cannot read " + Quoted(path) + ": " + std::strerror(errno));
    return std::nullopt;
  }
  std::string content;
  char buffer[1 << 16];
  while (true) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Log::Error("Cannot read " + Quoted(path) + ": " + std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return content;
}

bool FileIo::WriteFileAtomic(const fs::path& path, std::string_view text) {
  RemoveStaleTemporaries(path);
  AtomicWrite write(path, text);
  if (write.Run()) return true;
  Log::Error("Cannot write " + Quoted(path) + ", " + write.Failure());
  return false;
}

std::optional<fs::path> FileIo::MoveAside(const fs::path& path) {
  const std::string base = path.string() + ".unreadable-" + UtcStamp();
  std::error_code error;
  for (int copy = 1; copy <= 1000; ++copy) {
    fs::path target = copy == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(copy));
    if (fs::exists(fs::symlink_status(target, error))) continue;
    fs::rename(path, target, error);
    if (error) break;
    return target;
  }
  Log::Error("Cannot move " + Quoted(path) + " aside: " + (error ? error.message() : "every name is taken"));
  return std::nullopt;
}

}  // namespace sky
