#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/file_system.h"

namespace sky {

// The per-application data folder that holds the save file and the preferences. Chosen in this order:
// an explicit path (--data-dir), $SKYLIFT_DATA_DIR, $XDG_DATA_HOME/Skylift/Skylift, and
// ~/.local/share/Skylift/Skylift (the folder the windowed build's pref path names too).
class DataDirectory {
 public:
  // Looks a variable up; nullopt when it is not set.
  using Environment = std::function<std::optional<std::string>(std::string_view name)>;

  static Environment ProcessEnvironment();

  // The folder that the rules above pick, made absolute; nullopt (and `error` filled) when none can be
  // named (no HOME). Creates nothing.
  static std::optional<std::filesystem::path> ChoosePath(const std::filesystem::path& explicit_path,
                                                         const Environment& environment, std::string* error);

  // Chooses the folder and creates it with its parents (flushing the folder that holds it, so that a
  // new data directory outlasts a power cut). A failure writes an error line and gives a result whose
  // ok() is false; it never throws.
  static DataDirectory Open(const std::filesystem::path& explicit_path = {},
                            const Environment& environment = ProcessEnvironment(),
                            FileSystem& fileSystem = FileSystem::Disk());

  bool ok() const { return error_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path path_;
  std::string error_;
};

}  // namespace sky
