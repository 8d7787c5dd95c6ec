/*
 * Turns the preference map into JSON text and back. Reading streams the parser's events through a
 * Reader, whose depth counter settles what a value means: outside the root object it ends the
 * parse, directly inside it is stored or reported as skipped, and deeper down it is ignored.
 * Writing builds a JSON document from the map and leaves the layout to JsonFile.
 */
#include "platform/storage/preference_file.h"

#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/storage/json_file.h"
#include "platform/text/number_text.h"

namespace sky {
namespace {

// The halfway point itself would round to infinity, so number_float() accepts only values strictly
// below it.
constexpr double kFloatOverflow = 0x1.ffffffp+127;  // halfway from the largest float to 2^128

std::optional<int32_t> ToInt(int64_t number) {
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(number);
}

std::string SkippedLine(std::string_view key, std::string_view what) {
  return "Preference " + Log::Quote(key) + " holds " + std::string(what) +
         ", not an integer, float or text; skipped";
}

// The JSON reader's events straight into the map, without a document in between (a document of ten
// thousand keys takes twice as long to build and walk). Values the store cannot keep are skipped by
// name; a document that nests deeper than JsonFile::kMaxDepth is refused at once.
class Reader : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit Reader(PreferenceFile::Parsed* parsed) : parsed_(parsed) {}

  const std::string& error() const { return error_; }

  bool null() override { return Skip("null"); }
  bool boolean(bool value) override { return Skip(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override {
    const std::optional<int32_t> stored = ToInt(value);
    return stored ? Store(*stored) : Skip(std::to_string(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    // The range is tested before the cast: 18446744073709551615 cast to int64_t would become -1
    // and pass ToInt().
    const std::optional<int32_t> stored = value <= uint64_t{std::numeric_limits<int32_t>::max()}
                                              ? ToInt(static_cast<int64_t>(value))
                                              : std::nullopt;
    return stored ? Store(*stored) : Skip(std::to_string(value));
  }
  bool number_float(number_float_t value, const string_t& text) override {
    // The largest float is written as 3.4028235e+38, a little above it, and must still read back.
    if (std::fabs(value) < kFloatOverflow) return Store(value);
    return Skip(Log::Clip(text));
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
  // Returning false from a handler ends sax_parse() with false, and Parse() then hands out this
  // text.
  bool Stop(std::string why) {
    error_ = std::move(why);
    return false;
  }

  // The checks use the depth before this container is counted. For {"a":[1]} the brace raises it
  // from 0 to 1, the bracket reports "an array" under a and raises it to 2, and the 1 is passed
  // over.
  bool Open(bool object) {
    if (depth_ == 0 && !object) return Stop("the preferences are not a JSON object");
    if (depth_ >= JsonFile::kMaxDepth)
      return Stop("it nests deeper than " + std::to_string(JsonFile::kMaxDepth) + " levels");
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
    if (depth_ == 0) return Stop("the preferences are not a JSON object");
    // Of duplicate keys the last value that can be stored wins: {"a":1,"a":2,"a":null} keeps 2 and
    // reports the null.
    if (depth_ == 1) parsed_->values.insert_or_assign(key_, std::move(value));
    return true;
  }

  bool Skip(std::string_view what) {
    if (depth_ == 0) return Stop("the preferences are not a JSON object");
    if (depth_ == 1) parsed_->skipped.push_back(SkippedLine(key_, what));
    return true;
  }

  PreferenceFile::Parsed* parsed_;
  std::string key_;
  std::string error_;
  // Containers open now: 0 outside the root object, 1 among its entries, 2 or more inside a
  // skipped value.
  int depth_ = 0;
};

}  // namespace

// The alternative held decides the JSON type, so 20 and 20.0 come back as the integer and the
// float they were.
nlohmann::json PreferenceFile::ToJson(const PreferenceValue& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) return *number;
  if (const auto* real = std::get_if<double>(&value)) return *real;
  return std::get<std::string>(value);
}

double PreferenceFile::FromFloat(float value) {
  const std::string text = NumberText::Shortest(value);
  // Starts as the plainly widened value, so it is defined whatever Read() makes of the text.
  double number = value;
  NumberText::Read(text.data(), text.data() + text.size(), number);
  return number;
}

std::string PreferenceFile::Format(const PreferenceMap& values) {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values) document[key] = ToJson(value);
  return JsonFile::Format(document);
}

// Values gathered before an error are dropped with the local Parsed. `error` may be null and is
// left untouched on success.
std::optional<PreferenceFile::Parsed> PreferenceFile::Parse(std::string_view text, std::string* error) {
  Parsed parsed;
  Reader reader(&parsed);
  if (nlohmann::json::sax_parse(text, &reader)) return parsed;
  if (error) *error = reader.error();
  return std::nullopt;
}

}  // namespace sky
