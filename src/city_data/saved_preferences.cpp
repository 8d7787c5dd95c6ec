#include "city_data/saved_preferences.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "city_data/preference_keys.h"
#include "platform/core/log.h"
#include "platform/storage/json_file.h"
#include "platform/storage/preference_file.h"
#include "platform/storage/preference_store.h"

namespace sky {
namespace {

using Type = PreferenceKeys::Type;

std::string Quote(const PreferenceValue& value) {
  return JsonFile::Excerpt(PreferenceFile::ToJson(value));
}

const char* TypeName(Type type) {
  switch (type) {
    case Type::Int:
      return "an integer";
    case Type::Float:
      return "a float";
    case Type::Text:
      return "a text";
  }
  return "?";
}

bool HasType(const PreferenceValue& value, Type type) {
  switch (type) {
    case Type::Int:
      return std::holds_alternative<int32_t>(value);
    case Type::Float:
      return std::holds_alternative<double>(value);
    case Type::Text:
      return std::holds_alternative<std::string>(value);
  }
  return false;
}

// A finite float that a number (or a number written as a text) stands for.
std::optional<float> AsFloat(const PreferenceValue& value) {
  std::optional<nlohmann::json> number = PreferenceFile::ToJson(value);
  if (number->is_string()) number = JsonFile::Parse(number->get_ref<const std::string&>(), nullptr);
  if (!number || !number->is_number()) return std::nullopt;
  const double v = number->get<double>();
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}

// The value the key may keep instead, or nullopt when there is none.
std::optional<PreferenceValue> Standing(const PreferenceValue& value, Type type) {
  if (type == Type::Int) {
    // The number exactly as the file wrote it: 123456789.0 is 123456789, not the float nearest it.
    if (std::optional<int32_t> whole = JsonFile::ExactInt32(PreferenceFile::ToJson(value)))
      return PreferenceValue(*whole);
  } else if (type == Type::Float) {
    if (std::optional<float> real = AsFloat(value)) return PreferenceValue(PreferenceFile::FromFloat(*real));
  }
  return std::nullopt;
}

}  // namespace

int SavedPreferences::Check(PreferenceStore& store) {
  std::vector<std::string> lines;
  std::vector<std::pair<const char*, std::optional<PreferenceValue>>> changes;  // nullopt: dropped
  for (const PreferenceKeys::Entry& entry : PreferenceKeys::kAll) {
    const PreferenceValue* value = store.Find(entry.key);
    if (!value || HasType(*value, entry.type)) continue;
    const std::string what = "Preference \"" + std::string(entry.key) + "\" holds " + Quote(*value) +
                             ", not " + TypeName(entry.type);
    std::optional<PreferenceValue> standing = Standing(*value, entry.type);
    lines.push_back(standing ? what + "; read as " + Quote(*standing) : what + "; dropped");
    changes.emplace_back(entry.key, std::move(standing));
  }
  if (changes.empty()) return 0;
  // The file as it was is kept before anything is dropped, so that a value can still be recovered.
  const bool drops = std::any_of(changes.begin(), changes.end(), [](const auto& c) { return !c.second; });
  if (drops) store.KeepCopyOfLoadedFile();
  for (const std::string& line : lines) Log::Error(line);
  for (const auto& [key, standing] : changes) {
    if (!standing) {
      store.DeleteKey(key);
    } else if (const auto* whole = std::get_if<int32_t>(&*standing)) {
      store.SetInt(key, *whole);
    } else {
      store.SetFloat(key, static_cast<float>(std::get<double>(*standing)));
    }
  }
  store.Save();
  return static_cast<int>(changes.size());
}

}  // namespace sky
