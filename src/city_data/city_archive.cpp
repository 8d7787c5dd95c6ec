/*
 * Turns a city into one checksummed JSON text and back. Write nests the save file's and the
 * preferences' own formats in one object, then adds a checksum over the rest. Open hands the text
 * to a single-use Opener: the text must parse, name this format and a readable version, and match
 * its checksum before the preferences and then the city are read. The steps up to the checksum
 * stop at the first refusal; the last two both run and count problems, and a count above zero
 * refuses the whole file.
 */
#include "city_data/city_archive.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "city_data/city_file.h"
#include "city_data/preference_keys.h"
#include "city_data/saved_preferences.h"
#include "platform/core/log.h"
#include "platform/exchange/crc32.h"
#include "platform/storage/json_file.h"
#include "platform/storage/preference_store.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"

namespace sky {
namespace {

using Verdict = CityArchive::Opened::Verdict;

// One line of text with UTF-8 left as it is. The replace handler writes U+FFFD for invalid bytes,
// where the default one would throw.
std::string Compact(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The value must not hold its own "checksum" member, and must be a plain json, whose sorted
// members give one text whatever order the file had. Zero padding keeps eight digits: 0x1a2b
// becomes "crc32:00001a2b".
std::string ChecksumOf(const nlohmann::json& withoutChecksum) {
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", Crc32::Of(Compact(withoutChecksum)));
  return std::string("crc32:") + hex;
}

// Commas go in from the right, so the positions further left stay valid: 1234567 gets one at 4,
// then at 1, and becomes 1,234,567.
std::string Grouped(int64_t value) {
  std::string digits = Culture::FormatInt(value < 0 ? -value : value);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
  return value < 0 ? "-" + digits : digits;
}

// Good for one Run, which moves opened_ out. It holds the limits by reference, so they must
// outlive it.
class Opener {
 public:
  Opener(std::string_view name, const CityLimits& limits) : name_(name), limits_(limits) {}

  CityArchive::Opened Run(std::string_view text) {
    std::optional<nlohmann::json> root = Parse(text);
    if (!root) return std::move(opened_);
    // The short circuit matters: IsWhole would overwrite the verdict and message that IsCityFile
    // has set.
    if (!IsCityFile(*root) || !IsWhole(*root)) return std::move(opened_);
    // The preferences first: the stage they hold says which grid and types the records may use.
    const bool prefs = TakePreferences((*root)["preferences"]);
    // Called even when the preferences failed, so the log names the problems of both parts. stage_
    // is then still 0, and the records are held to the limits of stage 0.
    const bool city = TakeCity((*root)["city"]);
    if (!city || !prefs || problems_ > 0) {
      if (problems_ > 0)
        Log::Error("Import: " + name_ + " is refused: " + std::to_string(problems_) +
                   (problems_ == 1 ? " thing" : " things") + " in it the game cannot use");
      return Fail(Verdict::Refused, "This city file holds what Skylift cannot use.");
    }
    opened_.verdict = Verdict::Accepted;
    return std::move(opened_);
  }

 private:
  // Clears the content too, since preferences or records may already be in it when a problem turns
  // up.
  CityArchive::Opened Fail(Verdict verdict, std::string message) {
    opened_.verdict = verdict;
    opened_.message = std::move(message);
    opened_.content = {};
    return std::move(opened_);
  }

  void Refuse(Verdict verdict, const std::string& why, std::string_view message) {
    Log::Error("Import: " + name_ + " is refused: " + why);
    opened_.verdict = verdict;
    opened_.message = std::string(message);
  }

  std::optional<nlohmann::json> Parse(std::string_view text) {
    std::string error;
    bool tooDeep = false;
    std::optional<nlohmann::json> root = JsonFile::Parse(text, &error, &tooDeep);
    // Tested before the missing root, so a text that nests too deep counts as Foreign and not as
    // Damaged.
    if (tooDeep) {
      Refuse(Verdict::Foreign, "it nests deeper than a city file", Words::Text(WordId::kNotACityFile));
    } else if (!root) {
      Refuse(Verdict::Damaged, std::string("it is not JSON (") + error + ")",
             Words::Text(WordId::kFileCutShort));
    }
    return root;
  }

  bool IsCityFile(const nlohmann::json& root) {
    const nlohmann::json* format = root.is_object() && root.contains("format") ? &root["format"] : nullptr;
    if (!format || !format->is_string() || format->get_ref<const std::string&>() != CityArchive::kFormat) {
      Refuse(Verdict::Foreign, "it is not a Skylift city file", Words::Text(WordId::kNotACityFile));
      return false;
    }
    // A number, as the game writes it: a text that reads as one is a hand's change or another program's.
    const auto version = root.contains("version") && root["version"].is_number()
                             ? JsonFile::ExactInt32(root["version"])
                             : std::nullopt;
    // Judged before the checksum, so a file of version 2 is reported as Newer even if its checksum
    // does not fit the rule of version 1.
    if (version && *version > CityArchive::kVersion) {
      Refuse(Verdict::Newer,
             "it is of version " + std::to_string(*version) + ", this game reads version " +
                 std::to_string(CityArchive::kVersion),
             Words::Text(WordId::kNewerCityFile));
      return false;
    }
    // Catches a missing or non-numeric version as well as 0 and below.
    if (!version || *version < 1) {
      Refuse(Verdict::Foreign, "its version is " + JsonFile::Excerpt(root.value("version", nlohmann::json())),
             Words::Text(WordId::kNotACityFile));
      return false;
    }
    return true;
  }

  // Every value as it was written: the checksum matches, and the export time reads.
  bool IsWhole(const nlohmann::json& root) {
    // A copy, because the checksum covers the object without its "checksum" member and root must
    // stay as it is.
    nlohmann::json rest = root;
    const auto checksum = rest.find("checksum");
    const std::string stated =
        checksum != rest.end() && checksum->is_string() ? checksum->get<std::string>() : "";
    if (checksum != rest.end()) rest.erase(checksum);
    // The comparison is exact: ChecksumOf writes lowercase digits, so the same sum in capitals
    // does not match.
    if (stated.empty() || stated != ChecksumOf(rest)) {
      Refuse(Verdict::Damaged,
             stated.empty() ? "it has no checksum" : "its content does not match its checksum",
             Words::Text(WordId::kFileChanged));
      return false;
    }
    // The value comes back as a copy, which the const reference keeps alive. A missing member
    // gives null, which is no string and so ends as Damaged.
    const nlohmann::json& exported = root.value("exported", nlohmann::json());
    const std::optional<UtcTime> time =
        exported.is_string() ? Culture::ParseIso8601(exported.get_ref<const std::string&>()) : std::nullopt;
    if (!time) {
      Refuse(Verdict::Damaged, "its export time " + JsonFile::Excerpt(exported) + " does not read",
             Words::Text(WordId::kFileDamaged));
      return false;
    }
    // To the millisecond, as the file writes it: a city opened, written and opened again is the same.
    opened_.content.exported = std::chrono::floor<std::chrono::milliseconds>(*time);
    return true;
  }

  // The city as BuildingData reads the save file.
  bool TakeCity(const nlohmann::json& city) {
    // Back to text because CityFile::Parse takes text. The limits depend on stage_, so
    // TakePreferences has to run first.
    CityFile::Parsed parsed = CityFile::Parse(Compact(city), limits_.AtStage(stage_));
    if (parsed.kind != CityFile::Parsed::Kind::City) {
      Log::Error(name_ + ": " + parsed.reason);
      ++problems_;
      return false;
    }
    for (const std::string& line : parsed.dropped) Log::Error(name_ + ": " + line);
    // Parse has already left these out; counting them makes Run refuse the file instead of opening
    // a smaller city.
    problems_ += static_cast<int>(parsed.dropped.size());
    opened_.content.records = std::move(parsed.records);
    opened_.content.pendingCost = parsed.pendingCost;
    return true;
  }

  // The preferences as the preference store and the start read them.
  bool TakePreferences(const nlohmann::json& preferences) {
    std::string error;
    const std::optional<PreferenceFile::Parsed> parsed =
        preferences.is_object() ? PreferenceFile::Parse(Compact(preferences), &error) : std::nullopt;
    if (!parsed) {
      Log::Error(name_ + ": the preferences are " + JsonFile::Excerpt(preferences) + ", not an object");
      ++problems_;
      return false;
    }
    for (const std::string& line : parsed->skipped) Log::Error(name_ + ": " + line);
    problems_ += static_cast<int>(parsed->skipped.size());
    PreferenceStore store = PreferenceStore::InMemory(parsed->values);
    problems_ += SavedPreferences::Check(store);
    const int32_t stage = store.GetInt(PreferenceKeys::kCurrentStage, PreferenceKeys::kDefaultCurrentStage);
    // Kept as stored, because AtStage brings it into range itself. A stage out of range still
    // counts as a problem below.
    stage_ = stage;
    if (const std::string refusal = limits_.StageRefusal(stage); !refusal.empty()) {
      Log::Error(name_ + ": " + refusal);
      ++problems_;
    }
    opened_.content.preferences = parsed->values;
    return true;
  }

  std::string name_;
  const CityLimits& limits_;
  CityArchive::Opened opened_;
  int problems_ = 0;
  int32_t stage_ = 0;
};

}  // namespace

// Rounds down to the UTC day, so an export at 23:59 UTC still carries that day's date, whatever
// the local date is.
std::string CityArchive::FileName(UtcTime exported) {
  const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(exported)};
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return kFileNameStart + std::string(date) + kFileNameEnd;
}

std::string CityArchive::Write(const Content& content) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  doc["format"] = kFormat;
  doc["version"] = kVersion;
  doc["exported"] = Culture::FormatIso8601(content.exported);
  // Parsed back so that the city nests as an object and not as a quoted string; ordered_json keeps
  // its member order.
  doc["city"] = nlohmann::ordered_json::parse(CityFile::Format(content.records, content.pendingCost));
  doc["preferences"] = nlohmann::ordered_json::parse(PreferenceFile::Format(content.preferences));
  // Over the values as a reader sees them: the members sorted, as a plain json holds them.
  const std::string checksum = ChecksumOf(nlohmann::json::parse(doc.dump()));
  // Added only after the sum is taken; IsWhole erases this member again to get back to the same
  // object.
  doc["checksum"] = checksum;
  return JsonFile::Format(doc);
}

CityArchive::Opened CityArchive::Open(std::string_view name, std::string_view text,
                                      const CityLimits& limits) {
  return Opener(name, limits).Run(text);
}

std::string CityArchive::Summary(const Content& content, Language language) {
  const PreferenceStore store = PreferenceStore::InMemory(content.preferences);
  const int32_t stage = store.GetInt(PreferenceKeys::kCurrentStage, PreferenceKeys::kDefaultCurrentStage);
  const int32_t coins = store.GetInt(PreferenceKeys::kCoins, PreferenceKeys::kDefaultCoins);
  const size_t buildings = content.records.size();
  const auto count = static_cast<int64_t>(buildings);
  // Stored stages count from 0 and shown ones from 1, so a stored 3 shows as 4. Widening before
  // the addition keeps the largest int32_t from overflowing.
  const std::string parts[] = {Culture::FormatInt(static_cast<int64_t>(stage) + 1),
                               Words::CountShown(WordId::kBuildingsCount, count, Grouped(count), language),
                               Words::CountShown(WordId::kCoinsCount, coins, Grouped(coins), language)};
  return Words::FormatList(Words::Text(WordId::kCitySummary, language), parts);
}

}  // namespace sky
