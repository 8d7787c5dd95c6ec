#include "platform/storage/json_file.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.h"

namespace sky {

std::optional<nlohmann::json> JsonFile::Read(const FileIo& io, const std::filesystem::path& path,
                                             std::string* text) {
  FileIo::ReadResult file = io.Read(path);
  if (file.outcome == FileIo::ReadResult::Outcome::Missing) return std::nullopt;
  if (file.outcome == FileIo::ReadResult::Outcome::Unreadable) {
    MoveAsideUnreadable(io, path, file.reason);
    return std::nullopt;
  }
  try {
    nlohmann::json document = nlohmann::json::parse(file.text);
    if (text) *text = std::move(file.text);
    return document;
  } catch (const nlohmann::json::exception& error) {
    MoveAsideUnreadable(io, path, error.what());
    return std::nullopt;
  }
}

namespace {

template <typename Json>
std::string Pretty(const Json& document) {
  std::string text = document.dump(4, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  return text;
}

}  // namespace

std::string JsonFile::Format(const nlohmann::json& document) {
  return Pretty(document);
}

std::string JsonFile::Format(const nlohmann::ordered_json& document) {
  return Pretty(document);
}

bool JsonFile::WriteText(const FileIo& io, const std::filesystem::path& path, std::string_view text) {
  std::string failure;
  if (io.Replace(path, text, &failure)) return true;
  Log::Error("Cannot write \"" + path.string() + "\", " + failure);
  return false;
}

std::optional<int32_t> JsonFile::ExactInt32(const nlohmann::json& value) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (value.is_number_unsigned()) {
    const uint64_t v = value.get<uint64_t>();
    if (v > static_cast<uint64_t>(kMax)) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    if (v < kMin || v > kMax) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  if (value.is_number_float()) {
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::trunc(v) != v || v < static_cast<double>(kMin) ||
        v > static_cast<double>(kMax))
      return std::nullopt;
    return static_cast<int32_t>(v);
  }
  if (value.is_string()) {
    // Read as JSON, the text must be a number and nothing else (not a text in quotes again).
    const nlohmann::json number = nlohmann::json::parse(value.get_ref<const std::string&>(), nullptr, false);
    if (number.is_number()) return ExactInt32(number);
  }
  return std::nullopt;
}

void JsonFile::MoveAsideUnreadable(const FileIo& io, const std::filesystem::path& path,
                                   std::string_view reason) {
  std::string failure;
  std::optional<std::filesystem::path> aside = io.MoveAside(path, &failure);
  std::string line = "Unreadable file \"" + path.string() + "\": " + std::string(reason);
  if (aside) {
    line += "; moved aside to \"" + aside->string() + "\"";
  } else {
    line += "; it could not be moved aside (" + failure + ")";
  }
  Log::Error(line);
}

}  // namespace sky
