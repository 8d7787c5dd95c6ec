#include "platform/storage/preference_file.h"

#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/storage/json_file.h"
#include "platform/text/number_text.h"

namespace sky {
namespace {

constexpr double kFloatOverflow = 0x1.ffffffp+127;  // halfway from the largest float to 2^128

std::optional<PreferenceValue> Storable(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_unsigned()) {
    const uint64_t v = value.get<uint64_t>();
    if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(v);
  } else if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
      return static_cast<int32_t>(v);
  } else if (value.is_number_float()) {
    // The largest float is written as 3.4028235e+38, a little above it, and must still read back.
    const double v = value.get<double>();
    if (std::fabs(v) < kFloatOverflow) return v;
  }
  return std::nullopt;
}

std::string SkippedLine(std::string_view key, const nlohmann::json& value) {
  const std::string what = value.is_array()    ? "an array"
                           : value.is_object() ? "an object"
                                               : JsonFile::Excerpt(value);
  return "Preference " + Log::Quote(key) + " holds " + what + ", not an integer, float or text; skipped";
}

}  // namespace

nlohmann::json PreferenceFile::ToJson(const PreferenceValue& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) return *number;
  if (const auto* real = std::get_if<double>(&value)) return *real;
  return std::get<std::string>(value);
}

double PreferenceFile::FromFloat(float value) {
  const std::string text = NumberText::Shortest(value);
  double number = value;
  NumberText::Read(text.data(), text.data() + text.size(), number);
  return number;
}

std::string PreferenceFile::Format(const PreferenceMap& values) {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values) document[key] = ToJson(value);
  return JsonFile::Format(document);
}

std::optional<PreferenceFile::Parsed> PreferenceFile::Parse(std::string_view text, std::string* error) {
  std::string why;
  const std::optional<nlohmann::json> document = JsonFile::Parse(text, &why);
  if (!document || !document->is_object()) {
    if (error) *error = document ? "the preferences are not a JSON object" : why;
    return std::nullopt;
  }
  Parsed parsed;
  for (const auto& [key, value] : document->items()) {
    if (std::optional<PreferenceValue> stored = Storable(value)) {
      parsed.values.emplace(key, std::move(*stored));
    } else {
      parsed.skipped.push_back(SkippedLine(key, value));
    }
  }
  return parsed;
}

}  // namespace sky
