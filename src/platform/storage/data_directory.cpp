/*
 * Settles on one absolute folder from an explicit path, the environment or the home folder, then
 * makes sure it exists. Open asks ChoosePath for the name and hands the result to Create, the step
 * that changes the disk. Variables are read through a function object, so the same rules run on
 * the real environment or on a made-up one. Trouble is kept as text in the result, and an empty
 * text means success.
 */
#include "platform/storage/data_directory.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/log.h"

namespace sky {
namespace {

constexpr std::string_view kOrganisation = "Skylift";
constexpr std::string_view kApplication = "Skylift";

// An unset and an empty variable mean the same: use the next rule.
std::optional<std::string> NonEmpty(const DataDirectory::Environment& environment, std::string_view name) {
  // Calling an empty std::function throws, so having no environment at all counts as having
  // nothing set.
  if (!environment) return std::nullopt;
  std::optional<std::string> value = environment(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// A relative path is taken from the working directory of this moment, so a later change of that
// directory does not move the folder. When the lookup fails, the path is kept as given.
std::filesystem::path Absolute(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute;
}

std::error_code Create(FileSystem& fileSystem, const std::filesystem::path& path) {
  FileStatus status;
  if (std::error_code error = fileSystem.Status(path, &status)) return error;
  if (status.kind == FileKind::Folder) return {};
  if (status.kind != FileKind::Missing) return std::make_error_code(std::errc::not_a_directory);
  if (std::error_code error = fileSystem.CreateFolders(path)) return error;
  // Only a folder made just now gets here. Its entry lives in the parent, so the parent is what
  // must be flushed.
  return fileSystem.FlushFolder(path.parent_path());
}

}  // namespace

DataDirectory::Environment DataDirectory::ProcessEnvironment() {
  return [](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

std::optional<std::filesystem::path> DataDirectory::ChoosePath(const std::filesystem::path& explicit_path,
                                                               const Environment& environment,
                                                               std::string* error) {
  if (!explicit_path.empty()) return Absolute(explicit_path);
  if (auto own = NonEmpty(environment, "SKYLIFT_DATA_DIR")) return Absolute(*own);
  std::filesystem::path base;
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (auto xdg = NonEmpty(environment, "XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    base = *xdg;
  } else if (auto home = NonEmpty(environment, "HOME")) {
    // HOME=/home/u ends as /home/u/.local/share/Skylift/Skylift once the two names are added
    // below.
    base = std::filesystem::path(*home) / ".local" / "share";
  } else {
    if (error != nullptr) *error = "neither XDG_DATA_HOME nor HOME is set";
    return std::nullopt;
  }
  return Absolute(base / kOrganisation / kApplication);
}

DataDirectory DataDirectory::Open(const std::filesystem::path& explicit_path, const Environment& environment,
                                  FileSystem& fileSystem) {
  DataDirectory result;
  std::string reason;
  std::optional<std::filesystem::path> chosen = ChoosePath(explicit_path, environment, &reason);
  if (!chosen) {
    result.error_ = "Cannot find a data directory: " + reason;
    Log::Error(result.error_);
    return result;
  }
  result.path_ = *chosen;
  std::error_code error = Create(fileSystem, result.path_);
  // path_ stays set on this failure, so callers must ask ok() and not test for an empty path.
  if (error) {
    result.error_ = "Cannot create the data directory \"" + result.path_.string() + "\": " + error.message();
    Log::Error(result.error_);
  }
  return result;
}

}  // namespace sky
