#include "platform/storage/json_file.h"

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
