/*
 * Carries out file operations with direct system calls and turns errno into error codes. Results
 * go out through pointers, and the return value says only whether the call worked. Descriptors
 * opened by CreateNew and OpenForRead belong to the caller until Close, while the one behind a
 * folder lock belongs to the lock object. The helpers at the top are shared by the methods: one
 * reads errno, one translates a stat result, one narrows a handle back to a descriptor.
 */
#include "platform/storage/disk_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sky {
namespace {

// Must run before any other call that may set errno, which is why the methods below save its
// result before they close a descriptor. The generic category lets callers compare the code with
// std::errc values such as file_exists.
std::error_code LastError() {
  return {errno, std::generic_category()};
}

FileStatus StatusFrom(const struct stat& info) {
  FileStatus status;
  if (S_ISREG(info.st_mode)) {
    status.kind = FileKind::Regular;
    status.size = static_cast<uint64_t>(info.st_size);
  } else if (S_ISDIR(info.st_mode)) {
    status.kind = FileKind::Folder;
  } else {
    status.kind = FileKind::Other;
  }
  return status;
}

int Descriptor(FileSystem::Handle handle) {
  return static_cast<int>(handle);
}

class DiskFolderLock : public FolderLock {
 public:
  explicit DiskFolderLock(int fd) : fd_(fd) {}
  ~DiskFolderLock() override { ::close(fd_); }  // closing the descriptor lets the lock go

  // Device and inode number together identify a folder, whatever its name. The open descriptor
  // keeps the old inode from being reused, so a folder that was removed and made again under the
  // same name compares as different. A name that is gone gives false.
  bool Holds(const std::filesystem::path& folder) const override {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd_, &held) == 0 && ::stat(folder.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
  }

 private:
  int fd_;
};

}  // namespace

std::error_code DiskFileSystem::CreateNew(const std::filesystem::path& path, Handle* handle) {
  // O_EXCL makes the check and the creation one step: a name already taken, even by a dangling
  // link, fails with EEXIST and nothing is overwritten. The mode 0666 is narrowed by the process's
  // umask.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return LastError();
  *handle = fd;
  return {};
}

std::error_code DiskFileSystem::Write(Handle handle, std::string_view bytes) {
  const char* data = bytes.data();
  size_t size = bytes.size();
  // write may accept only part of the bytes: if 4 of 10 go through, the next round starts at byte
  // 4 with 6 left. After an error, an unknown part of the text may already be in the file.
  while (size > 0) {
    const ssize_t written = ::write(Descriptor(handle), data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return {};
}

std::error_code DiskFileSystem::Flush(Handle handle) {
  if (::fsync(Descriptor(handle)) != 0) return LastError();
  return {};
}

std::error_code DiskFileSystem::Close(Handle handle) {
  // Not repeated after EINTR: Linux has released the descriptor by then, and a second close could
  // hit a number that another thread has just been given.
  if (::close(Descriptor(handle)) != 0) return LastError();
  return {};
}

std::error_code DiskFileSystem::OpenForRead(const std::filesystem::path& path, Handle* handle,
                                            FileStatus* status) {
  // Without O_NONBLOCK a pipe with nobody writing to it would hold the open for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return LastError();
  struct stat info {};
  // Asks the descriptor and not the path, so the status describes the file that was really opened
  // even if the name has been given to another one since.
  if (::fstat(fd, &info) != 0) {
    const std::error_code error = LastError();
    ::close(fd);
    return error;
  }
  *status = StatusFrom(info);
  *handle = fd;
  return {};
}

std::error_code DiskFileSystem::Read(Handle handle, char* buffer, size_t size, size_t* got) {
  while (true) {
    const ssize_t count = ::read(Descriptor(handle), buffer, size);
    // A count of 0 is a success too and means the end of the file.
    if (count >= 0) {
      *got = static_cast<size_t>(count);
      return {};
    }
    if (errno != EINTR) return LastError();
  }
}

std::error_code DiskFileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return LastError();
  return {};
}

std::error_code DiskFileSystem::FlushFolder(const std::filesystem::path& folder) {
  // A new or renamed entry is part of the folder's own data, so syncing the file alone does not
  // make its name durable.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  std::error_code error;
  // Some file systems cannot flush a folder (EINVAL): their entries are as durable as they get.
  if (::fsync(fd) != 0 && errno != EINVAL) error = LastError();
  ::close(fd);
  return error;
}

std::error_code DiskFileSystem::CreateFolders(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return error;
  // Asks again after the creation, because success must mean that the path leads to a folder.
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return LastError();
  if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  return {};
}

std::error_code DiskFileSystem::Remove(const std::filesystem::path& path) {
  if (::remove(path.c_str()) != 0) return LastError();
  return {};
}

std::error_code DiskFileSystem::List(const std::filesystem::path& folder, std::vector<std::string>* names) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return LastError();
  names->clear();
  // readdir returns null both at the end and on an error; only errno, cleared beforehand, tells
  // the two apart.
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names->emplace_back(name);
  }
  const std::error_code error = errno != 0 ? LastError() : std::error_code();
  ::closedir(dir);
  return error;
}

std::error_code DiskFileSystem::Status(const std::filesystem::path& path, FileStatus* status) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // A missing entry is an answer and not a failure. ENOTDIR belongs here as well: with a plain
    // file a, the path a/b cannot exist.
    if (errno == ENOENT || errno == ENOTDIR) {
      *status = FileStatus{};
      return {};
    }
    return LastError();
  }
  *status = StatusFrom(info);
  return {};
}

bool DiskFileSystem::EntryExists(const std::filesystem::path& path) {
  struct stat info {};
  // lstat does not follow links, so a link whose target is gone still counts as an entry, while
  // Status calls the same path missing.
  return ::lstat(path.c_str(), &info) == 0;
}

std::error_code DiskFileSystem::LockFolder(const std::filesystem::path& folder,
                                           std::unique_ptr<FolderLock>* lock) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  // flock belongs to the open descriptor, so a second lock from this very process fails as well.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const std::error_code error =
        errno == EWOULDBLOCK ? std::make_error_code(std::errc::resource_unavailable_try_again) : LastError();
    ::close(fd);
    return error;
  }
  *lock = std::make_unique<DiskFolderLock>(fd);
  return {};
}

}  // namespace sky
