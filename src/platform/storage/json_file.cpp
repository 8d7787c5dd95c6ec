#include "platform/storage/json_file.h"

#include <string>

#include "platform/core/log.h"
#include "platform/storage/file_io.h"

namespace sky {

std::optional<nlohmann::json> JsonFile::Read(const std::filesystem::path& path) {
  if (!FileIo::FileExists(path)) return std::nullopt;
  std::optional<std::string> text = FileIo::ReadWholeFile(path);
  if (!text) {
    MoveAsideUnreadable(path, "the file cannot be read");
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& error) {
    MoveAsideUnreadable(path, error.what());
    return std::nullopt;
  }
}

namespace {

template <typename Json>
bool WritePretty(const std::filesystem::path& path, const Json& document) {
  std::string text = document.dump(4, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  return FileIo::WriteFileAtomic(path, text);
}

}  // namespace

bool JsonFile::Write(const std::filesystem::path& path, const nlohmann::json& document) {
  return WritePretty(path, document);
}

bool JsonFile::Write(const std::filesystem::path& path, const nlohmann::ordered_json& document) {
  return WritePretty(path, document);
}

void JsonFile::MoveAsideUnreadable(const std::filesystem::path& path, std::string_view reason) {
  std::optional<std::filesystem::path> aside = FileIo::MoveAside(path);
  std::string line = "Unreadable file \"" + path.string() + "\": " + std::string(reason);
  if (aside) line += "; moved aside to \"" + aside->string() + "\"";
  Log::Error(line);
}

}  // namespace sky
