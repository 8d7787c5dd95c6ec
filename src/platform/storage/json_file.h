#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/file_io.h"

namespace sky {

// JSON documents kept in files of the data directory, with the game's rule for damaged files: a file
// that cannot be read or parsed is moved aside and logged, never silently overwritten.
class JsonFile {
 public:
  // The most levels of arrays and objects a document the game reads may nest (a record inside the
  // list of the city inside a city file is four). Writing, copying or comparing a value walks it
  // recursively, and the smallest stack the game runs on, a browser's, survives about a thousand
  // levels of that (a copy, in chromium: 1,023; writing it out, 4,777); a hostile file of nested
  // brackets is refused before anything walks it.
  static constexpr int kMaxDepth = 16;

  // The document of `text`; nullopt with `error` filled when it is not JSON or nests deeper than
  // kMaxDepth (then `tooDeep`, when given, is set). Every JSON text the game reads goes through here.
  static std::optional<nlohmann::json> Parse(std::string_view text, std::string* error,
                                             bool* tooDeep = nullptr);

  // A value as a log line quotes it: its compact JSON text, cut to Log::kQuoteLimit characters
  // without writing out the rest (a value read from a file may be megabytes long).
  static std::string Excerpt(const nlohmann::json& value);

  // The parsed document; nullopt when there is no file, or when it was unreadable (then it has been
  // moved aside to "NAME.unreadable-<UTC time>" and the reason written as an error line). `text`, when
  // given, receives the bytes that parsed.
  static std::optional<nlohmann::json> Read(const FileIo& io, const std::filesystem::path& path,
                                            std::string* text = nullptr);

  // Pretty-printed with a 4-space indent and a final newline. Text that is not valid UTF-8 is written
  // with replacement characters rather than failing. An ordered_json keeps its members in insertion
  // order (records whose members follow their fields).
  static std::string Format(const nlohmann::json& document);
  static std::string Format(const nlohmann::ordered_json& document);

  // Formats and replaces the file. False, with an error line, when the write failed.
  template <typename Json>
  static bool Write(const FileIo& io, const std::filesystem::path& path, const Json& document) {
    return WriteText(io, path, Format(document));
  }
  static bool WriteText(const FileIo& io, const std::filesystem::path& path, std::string_view text);

  // A value that is exactly a 32-bit integer: an integer, a number with no fraction (500.0, 5e2), or
  // such a number written as a text ("500"). nullopt for anything else.
  static std::optional<int32_t> ExactInt32(const nlohmann::json& value);

  // For a file that the game cannot use as a whole: error line, then moved aside.
  static void MoveAsideUnreadable(const FileIo& io, const std::filesystem::path& path,
                                  std::string_view reason);
};

}  // namespace sky
