#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace sky {

// An empty folder of the benchmark's own under the system's temporary folder, gone with the object.
// The process id keeps two runs side by side (farm-bench) out of each other's files.
class BenchDirectory {
 public:
  explicit BenchDirectory(const std::string& name)
      : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~BenchDirectory() { std::filesystem::remove_all(path_); }
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace sky
