#include "platform/storage/preference_file.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/text/number_text.h"

namespace sky {
namespace {

// ---- UTF-8 ----------------------------------------------------------------------------------------

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `p` (for a byte of 0x80 or more), or 0.
size_t Utf8SequenceLength(const char* p, const char* end) {
  const auto* s = reinterpret_cast<const unsigned char*>(p);
  const size_t available = static_cast<size_t>(end - p);
  unsigned char lead = s[0];
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (available < length || s[1] < low || s[1] > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!IsContinuation(s[i])) return 0;
  }
  return length;
}

// ---- Writing --------------------------------------------------------------------------------------

bool NeedsEscape(unsigned char c) {
  return c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
}

void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    // Plain characters go in whole runs.
    const char* run = p;
    while (p < end && !NeedsEscape(static_cast<unsigned char>(*p))) ++p;
    out.append(run, p);
    if (p == end) break;

    auto c = static_cast<unsigned char>(*p);
    if (c >= 0x80) {
      size_t length = Utf8SequenceLength(p, end);
      if (length == 0) {
        out += "\xEF\xBF\xBD";
        ++p;
      } else {
        out.append(p, length);
        p += length;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    ++p;
  }
  out += '"';
}

void AppendValue(std::string& out, const PreferenceValue& value) {
  char buffer[32];
  if (const auto* number = std::get_if<int32_t>(&value)) {
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, *number).ptr);
  } else if (const auto* real = std::get_if<float>(&value)) {
    // The shortest text that reads back as the same float; a whole number gets ".0" so that it reads
    // back as a float, not an integer.
    const std::string text = NumberText::Shortest(*real);
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
  } else {
    AppendEscaped(out, std::get<std::string>(value));
  }
}

// ---- Reading: shared rules ------------------------------------------------------------------------

constexpr double kFloatOverflow = 0x1.ffffffp+127;  // halfway from the largest float to 2^128

// A JSON number with a fraction or exponent, as the store's float; nullopt when it would not be finite.
// The largest float is written as 3.4028235e+38, a little above it, and must still read back.
std::optional<float> ToFloat(double number) {
  if (!(std::fabs(number) < kFloatOverflow)) return std::nullopt;
  return static_cast<float>(number);
}

std::optional<int32_t> ToInt(int64_t number) {
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(number);
}

std::string SkippedLine(std::string_view key, std::string_view what) {
  return "Preference " + Log::Quote(key) + " holds " + Log::Clip(what) +
         ", not an integer, float or text; skipped";
}

// ---- Reading: the direct scan ---------------------------------------------------------------------

// Reads the shape that Format writes. Anything it is not sure of makes it give up, and the general
// reader takes over, so it never has to report an error itself.
class DirectScan {
 public:
  explicit DirectScan(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Run(PreferenceMap* values) {
    SkipSpace();
    if (!Take('{')) return false;
    SkipSpace();
    if (Take('}')) return Finished();
    std::string key;
    PreferenceValue value;
    while (true) {
      SkipSpace();
      if (!String(&key)) return false;
      SkipSpace();
      if (!Take(':')) return false;
      SkipSpace();
      if (!Value(&value)) return false;
      values->insert_or_assign(values->end(), std::move(key), std::move(value));
      SkipSpace();
      if (Take('}')) return Finished();
      if (!Take(',')) return false;
    }
  }

 private:
  bool Finished() {
    SkipSpace();
    return p_ == end_;
  }

  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Take(char c) {
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }

  bool Digit() const { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; }

  bool Digits() {
    if (!Digit()) return false;
    while (Digit()) ++p_;
    return true;
  }

  bool Value(PreferenceValue* value) {
    if (p_ < end_ && *p_ == '"') {
      std::string text;
      if (!String(&text)) return false;
      *value = std::move(text);
      return true;
    }
    return Number(value);
  }

  bool String(std::string* out) {
    if (!Take('"')) return false;
    out->clear();
    const char* run = p_;
    while (p_ < end_) {
      auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out->append(run, p_);
        ++p_;
        return true;
      }
      if (c == '\\') {
        out->append(run, p_);
        if (!Escape(out)) return false;
        run = p_;
      } else if (c < 0x20) {
        return false;
      } else if (c < 0x80) {
        ++p_;
      } else {
        size_t length = Utf8SequenceLength(p_, end_);
        if (length == 0) return false;
        p_ += length;
      }
    }
    return false;
  }

  // The short escapes; \u is left to the general reader.
  bool Escape(std::string* out) {
    ++p_;
    if (p_ == end_) return false;
    switch (*p_) {
      case '"':
        *out += '"';
        break;
      case '\\':
        *out += '\\';
        break;
      case '/':
        *out += '/';
        break;
      case 'b':
        *out += '\b';
        break;
      case 'f':
        *out += '\f';
        break;
      case 'n':
        *out += '\n';
        break;
      case 'r':
        *out += '\r';
        break;
      case 't':
        *out += '\t';
        break;
      default:
        return false;
    }
    ++p_;
    return true;
  }

  bool Number(PreferenceValue* value) {
    const char* start = p_;
    Take('-');
    if (Take('0')) {
      if (Digit()) return false;
    } else if (!Digits()) {
      return false;
    }
    bool real = false;
    if (Take('.')) {
      real = true;
      if (!Digits()) return false;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      real = true;
      ++p_;
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    if (real) {
      double number = 0;
      auto [end, error] = NumberText::Read(start, p_, number);
      std::optional<float> stored = error == std::errc() && end == p_ ? ToFloat(number) : std::nullopt;
      if (!stored) return false;
      *value = *stored;
      return true;
    }
    int64_t number = 0;
    auto [end, error] = std::from_chars(start, p_, number);
    std::optional<int32_t> stored = error == std::errc() && end == p_ ? ToInt(number) : std::nullopt;
    if (!stored) return false;
    *value = *stored;
    return true;
  }

  const char* p_;
  const char* end_;
};

// ---- Reading: the general JSON reader -------------------------------------------------------------

class GeneralReader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit GeneralReader(PreferenceFile::Parsed* parsed) : parsed_(parsed) {}

  const std::string& error() const { return error_; }

  bool null() override { return Skip("null"); }
  bool boolean(bool value) override { return Skip(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override {
    std::optional<int32_t> stored = ToInt(value);
    return stored ? Store(*stored) : Skip(std::to_string(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    std::optional<int32_t> stored;
    if (value <= uint64_t{std::numeric_limits<int32_t>::max()}) stored = static_cast<int32_t>(value);
    return stored ? Store(*stored) : Skip(std::to_string(value));
  }
  bool number_float(number_float_t value, const string_t& text) override {
    std::optional<float> stored = ToFloat(value);
    return stored ? Store(*stored) : Skip(text);
  }
  bool string(string_t& value) override { return Store(std::move(value)); }
  bool binary(binary_t&) override { return Skip("binary data"); }

  bool start_object(std::size_t) override { return Open(true); }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    if (depth_ == 1) key_ = std::move(key);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    error_ = error.what();
    return false;
  }

 private:
  // A value at the top level is not an object: stop.
  bool NotAnObject() {
    error_ = "the preferences are not a JSON object";
    return false;
  }

  bool Open(bool object) {
    if (depth_ == 0 && !object) return NotAnObject();
    if (depth_ == 1) Skip(object ? "an object" : "an array");
    ++depth_;
    return true;
  }

  bool Close() {
    --depth_;
    return true;
  }

  // Values inside a skipped array or object are passed over.
  bool Store(PreferenceValue value) {
    if (depth_ == 0) return NotAnObject();
    if (depth_ == 1) parsed_->values.insert_or_assign(key_, std::move(value));
    return true;
  }

  bool Skip(std::string_view what) {
    if (depth_ == 0) return NotAnObject();
    if (depth_ == 1) parsed_->skipped.push_back(SkippedLine(key_, what));
    return true;
  }

  PreferenceFile::Parsed* parsed_;
  std::string key_;
  std::string error_;
  int depth_ = 0;
};

}  // namespace

std::string PreferenceFile::Format(const PreferenceMap& values) {
  if (values.empty()) return "{}\n";
  std::string out;
  out.reserve(values.size() * 40);
  out += "{\n";
  bool first = true;
  for (const auto& [key, value] : values) {
    if (!first) out += ",\n";
    first = false;
    out += "    ";
    AppendEscaped(out, key);
    out += ": ";
    AppendValue(out, value);
  }
  out += "\n}\n";
  return out;
}

std::optional<PreferenceFile::Parsed> PreferenceFile::Parse(std::string_view text, std::string* error) {
  Parsed parsed;
  if (DirectScan(text).Run(&parsed.values)) return parsed;

  parsed = {};
  GeneralReader reader(&parsed);
  if (nlohmann::json::sax_parse(text, &reader)) return parsed;
  if (error != nullptr) *error = reader.error();
  return std::nullopt;
}

}  // namespace sky
