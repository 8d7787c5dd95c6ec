#include "platform/storage/json_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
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
  std::string error;
  std::optional<nlohmann::json> document = Parse(file.text, &error);
  if (!document) {
    MoveAsideUnreadable(io, path, error);
    return std::nullopt;
  }
  if (text) *text = std::move(file.text);
  return document;
}

namespace {

// Takes the characters of a value's text until one more than a log line quotes, then stops the
// writer: the rest of the value is never written out.
class ClippedText : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  struct Full {};

  explicit ClippedText(std::string& text) : text_(text) {}

  void write_character(char c) override {
    text_ += c;
    if (text_.size() > Log::kQuoteLimit) throw Full{};
  }
  void write_characters(const char* s, std::size_t length) override {
    const size_t room = Log::kQuoteLimit + 1 - text_.size();
    text_.append(s, std::min(length, room));
    if (text_.size() > Log::kQuoteLimit) throw Full{};
  }

 private:
  std::string& text_;
};

template <typename Json>
std::string Pretty(const Json& document) {
  std::string text = document.dump(4, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  return text;
}

}  // namespace

std::optional<nlohmann::json> JsonFile::Parse(std::string_view text, std::string* error, bool* tooDeepOut) {
  bool tooDeep = false;
  // The parser itself keeps no stack of its own calls, so even a file of a million brackets is read
  // through; what lies deeper than the limit is dropped on the way and the document refused.
  auto limit = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::array_start;
    if (opens && depth >= kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  std::string why;
  try {
    nlohmann::json document = nlohmann::json::parse(text, limit);
    if (!tooDeep) return document;
  } catch (const nlohmann::json::exception& failure) {
    why = failure.what();
  }
  // Too deep is the first thing wrong with it, whatever else follows.
  if (tooDeep) why = "it nests deeper than " + std::to_string(kMaxDepth) + " levels";
  if (error) *error = why;
  if (tooDeepOut) *tooDeepOut = tooDeep;
  return std::nullopt;
}

std::string JsonFile::Excerpt(const nlohmann::json& value) {
  std::string text;
  nlohmann::detail::serializer<nlohmann::json> writer(std::make_shared<ClippedText>(text), ' ',
                                                      nlohmann::json::error_handler_t::replace);
  try {
    writer.dump(value, false, false, 0);
  } catch (const ClippedText::Full&) {
    // as much as a line shows
  }
  return Log::Clip(text);
}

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
    const std::optional<nlohmann::json> number = Parse(value.get_ref<const std::string&>(), nullptr);
    if (number && number->is_number()) return ExactInt32(*number);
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
