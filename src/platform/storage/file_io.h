#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/file_system.h"

namespace sky {

// Whole-file text I/O on the files of the data directory, through a FileSystem. Every write is an
// atomic replace, so a crash at any moment leaves either the old file or the new one on disk, never
// a torn or empty one. Nothing here writes to the log: the callers say what a failure means.
class FileIo {
 public:
  // The largest file the game reads; anything longer is damage, not a city.
  static constexpr uint64_t kMaxReadBytes = 64ull << 20;

  explicit FileIo(FileSystem& fileSystem = FileSystem::Disk()) : fs_(&fileSystem) {}

  FileSystem& fileSystem() const { return *fs_; }

  struct ReadResult {
    enum class Outcome { Missing, Read, Unreadable };
    Outcome outcome = Outcome::Missing;
    std::string text;    // what was read
    std::string reason;  // why it is unreadable
  };
  // Reads only a regular file (links followed) of at most kMaxReadBytes; a pipe, a device, a folder
  // or a longer file is Unreadable with a reason, and so is any failing call.
  ReadResult Read(const std::filesystem::path& path) const;

  // Anything under that name, even a dangling link.
  bool Exists(const std::filesystem::path& path) const;

  // Writes a temporary "NAME.tmp-..." in the same folder, flushes it, renames it over `path` and
  // flushes the folder. A folder that has vanished is made again first (and its parent flushed). On
  // failure: false, `failure` names the step and the reason, the old file is intact and the temporary
  // removed (as far as the file system lets it).
  bool Replace(const std::filesystem::path& path, std::string_view text, std::string* failure) const;

  // Keeps a file the game could not use: "NAME.unreadable-<UTC time>" beside it (a counter follows
  // when that name is taken). MoveAside renames it (nothing is left under the old name); CopyAside
  // writes `text`, the bytes that were read, under the new name with an atomic replace and leaves
  // the file in place (`mark` names why it is kept: "NAME.<mark>-<UTC time>"). The new path, or
  // nullopt with `failure` filled.
  std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                 std::string* failure) const;
  std::optional<std::filesystem::path> CopyAside(const std::filesystem::path& path, std::string_view text,
                                                 std::string* failure,
                                                 std::string_view mark = "unreadable") const;

  // Removes the temporaries that interrupted writes left in `folder`; how many went.
  int RemoveLeftoverTemporaries(const std::filesystem::path& folder) const;
  static bool IsTemporaryName(std::string_view name);

  // Told after each completed whole-file replace, on the thread that wrote it (so that a platform
  // whose files live in memory can copy the folder to lasting storage). One listener for the process;
  // an empty one removes it.
  using ReplacedListener = std::function<void(const std::filesystem::path& path)>;
  static void SetReplacedListener(ReplacedListener listener);

  // A file named on the command line (a script, a settings file): read whole, waiting on a pipe as
  // a shell user expects, at most kMaxReadBytes. nullopt with `failure` filled when it cannot be.
  static std::optional<std::string> ReadInput(const std::filesystem::path& path, std::string* failure);

 private:
  std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& path,
                                                     std::string_view mark = "unreadable") const;

  FileSystem* fs_;
};

}  // namespace sky
