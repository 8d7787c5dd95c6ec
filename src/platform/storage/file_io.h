#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

// The points inside WriteFileAtomic where a test may make the write fail (or stop the process) to show
// that the old file survives every one of them.
enum class AtomicWriteStep {
  AfterTempCreated,     // the empty temporary exists
  AfterPartialWrite,    // half of the text is in the temporary
  BeforeFileSync,       // all of the text is written, not yet flushed to disk
  BeforeRename,         // the temporary is durable, the old file untouched
  BeforeDirectorySync,  // the new file has replaced the old one, the folder not yet flushed
};

const char* AtomicWriteStepName(AtomicWriteStep step);

// Whole-file text I/O. Every write is an atomic replace, so a crash at any moment leaves either the old
// file or the new one on disk, never a torn or empty one.
class FileIo {
 public:
  static bool FileExists(const std::filesystem::path& path);

  // The whole content; nullopt when there is no such file (quietly) or it cannot be read (with an
  // error line).
  static std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

  // Writes a temporary "NAME.tmp-..." in the same folder, flushes it to disk, renames it over `path`
  // and flushes the folder. False, with an error line, on any failure; the old file is then intact and
  // the temporary removed. Temporaries left by an earlier crash are removed by the next write.
  static bool WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

  // Renames an unreadable file to "NAME.unreadable-<UTC time>" (a counter follows when that name is
  // taken) so that it is kept, never overwritten. The new path, or nullopt with an error line.
  static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path);

  // For tests: called at each step of every atomic write; returning false makes that step fail as an
  // I/O error would. An empty hook (the default) lets every step run.
  using StepHook = std::function<bool(AtomicWriteStep step)>;
  static void SetStepHook(StepHook hook);
};

}  // namespace sky
