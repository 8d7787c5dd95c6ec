#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace sky {

// JSON documents kept in files of the data directory, with the game's rule for damaged files: a file
// that cannot be read or parsed is moved aside and logged, never silently overwritten.
class JsonFile {
 public:
  // The parsed document; nullopt when there is no file, or when it was unreadable (then it has been
  // moved aside to "NAME.unreadable-<UTC time>" and the reader's error written as an error line).
  static std::optional<nlohmann::json> Read(const std::filesystem::path& path);

  // Pretty-printed with a 4-space indent and a final newline, through an atomic replace. Text that is
  // not valid UTF-8 is written with replacement characters rather than failing. False, with an error
  // line, when the write failed.
  // An ordered_json keeps its members in insertion order (records whose members follow their fields).
  static bool Write(const std::filesystem::path& path, const nlohmann::json& document);
  static bool Write(const std::filesystem::path& path, const nlohmann::ordered_json& document);

  // For a file that parsed but is not what its reader expects: error line, then moved aside.
  static void MoveAsideUnreadable(const std::filesystem::path& path, std::string_view reason);
};

}  // namespace sky
