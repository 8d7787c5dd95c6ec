#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "city_data/city_limits.h"
#include "city_data/placed_building_record.h"
#include "platform/core/utc_clock.h"
#include "platform/storage/preference_file.h"
#include "platform/text/language.h"
#include "platform/text/word.h"

namespace sky {

// The file a player keeps a city in, outside the game ("skylift-city-<date>.json"): the save file's
// city and every preference the game keeps, the moment it was made, a format version and a checksum,
// as one pretty-printed JSON object:
//   {"format": "skylift-city", "version": 1, "exported": "<ISO 8601 UTC>",
//    "city": {"list": [...], "pendingCost": 0}, "preferences": {"Coins": 18240, ...},
//    "checksum": "crc32:<8 hex digits>"}
// The checksum is the CRC-32 of the compact JSON text (members sorted by name) of the object without
// its "checksum" member, so whitespace may change but no value may.
class CityArchive {
 public:
  static constexpr const char* kFormat = "skylift-city";
  static constexpr int32_t kVersion = 1;
  // What every refusal ends with.
  static constexpr Word kUnchanged{WordId::kCityUnchanged};
  // Every city file's name starts and ends so: "skylift-city-2026-12-30.json".
  static constexpr const char* kFileNameStart = "skylift-city-";
  static constexpr const char* kFileNameEnd = ".json";

  struct Content {
    std::vector<PlacedBuildingRecordPtr> records;
    int32_t pendingCost = 0;
    PreferenceMap preferences;
    UtcTime exported{};
  };

  // "skylift-city-2026-12-30.json": the UTC date of the export.
  static std::string FileName(UtcTime exported);
  static std::string Write(const Content& content);

  struct Opened {
    enum class Verdict {
      Accepted,
      Damaged,  // not whole: cut short, changed, or no JSON at all
      Foreign,  // whole, but not a city file of this game
      Newer,    // a city file of a later version of the game
      Refused,  // whole, but it holds what the game's checks refuse
    };
    Verdict verdict = Verdict::Damaged;
    // What the player is told when it is not accepted (followed by kUnchanged).
    std::string message;
    Content content;
  };
  // Checks the file as a start checks the save file and the preferences (the same checks, the same
  // error lines, each naming `name`), and refuses all of it when anything would be left out or read
  // as something else: an import takes a city whole or not at all. Every refusal writes an error line.
  static Opened Open(std::string_view name, std::string_view text, const CityLimits& limits);

  // "Stage 4, 23 buildings, 18,240 coins": what the content holds, as the player knows it. The log
  // and the command line read it in English; the settings window in the player's language.
  static std::string Summary(const Content& content, Language language = Language::English);
};

}  // namespace sky
