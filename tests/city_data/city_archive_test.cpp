/*
 * Checks the exported city file from both ends: what Write produces must come back whole through
 * Open, and altered text must be turned away with a fitting verdict, a message, an error line and
 * no content. SampleCity is the accepted baseline, and Limits sets the bounds it has to fit.
 * Edited changes one thing in that baseline and renews the checksum, so that the later checks in
 * Open are reached. File naming and the one-line summary are tested apart from that path.
 */
#include "city_data/city_archive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "city_data/city_file.h"
#include "platform/core/log.h"
#include "platform/exchange/crc32.h"
#include "platform/storage/preference_file.h"

namespace sky {
namespace {

using namespace std::chrono;
using Verdict = CityArchive::Opened::Verdict;

// Whole seconds only, because the round trip compares this time for exact equality.
const UtcTime kExported = UtcTime(sys_days(year(2026) / December / 30) + hours(9) + minutes(12) + seconds(5));

// The fixed figures fit together under Limits: 12 blocks at 10 citizens each house 120, the
// expected population, and the actual 96 stays below it. The refusal cases break these relations
// one at a time.
PlacedBuildingRecordPtr Record(int32_t type, int32_t x, int32_t z, int32_t quality) {
  auto record = std::make_shared<PlacedBuildingRecord>();
  record->buildingTypeIndex = type;
  record->gridX = x;
  record->gridZ = z;
  record->blockCount = 12;
  record->quality = quality;
  record->expectedPopulation = 120;
  record->actualPopulation = 96;
  return record;
}

// A city with a record of every kind of value the file carries: three buildings, a pending cost, and
// preferences of each type (a text with letters beyond ASCII too).
CityArchive::Content SampleCity() {
  CityArchive::Content city;
  // Types 0 to 2 and three separate cells fit stage 3. The second record stands at (1, 0), so
  // setting its gridX to 0 is enough to collide with the first.
  city.records = {Record(0, 0, 0, 100), Record(1, 1, 0, 73), Record(2, 0, 1, 0)};
  city.pendingCost = 40;
  // The int32_t casts choose the stored type of each preference. 123.25 has an exact binary form,
  // so turning it into text and back loses nothing.
  city.preferences = {{"Coins", int32_t{18240}},       {"CurrentStage", int32_t{3}},
                      {"FirstLaunch", int32_t{1}},     {"LastIncomeTime", std::string("2026-12-30 09:10:00")},
                      {"ADSTimer_TotalTime", 123.25f}, {"PlayerNote", std::string("Город у моря")}};
  city.exported = kExported;
  return city;
}

// The catalogue-wide bounds of 9 types and 20 cells are looser than what the sample's stage
// allows. Starting from 2 types and a grid of 4, stage 3 gives 2 + 3 = 5 and 4 + 3 = 7, so a
// refusal that says "0 to 4" or "0 to 6" shows the stage's bounds were applied, not the wider
// ones.
CityLimits Limits() {
  CityLimits limits;
  limits.records.typeCount = 9;
  limits.records.gridSize = 20;
  limits.records.maxBlocks = 50;
  limits.records.maxPopulation = 500;
  limits.records.citizensPerBlock = 10.0f;
  limits.lastStage = 9;
  // Stage 3, the sample's, has a 7 x 7 grid and five types.
  limits.firstGridSize = 4;
  limits.firstTypeCount = 2;
  return limits;
}

// The file with `change` made to its JSON and the checksum made again, as a hand that knows the
// format would: what is left to refuse it is what it holds, not its damage.
std::string Edited(const std::string& file, const std::function<void(nlohmann::json&)>& change) {
  nlohmann::json doc = nlohmann::json::parse(file);
  change(doc);
  // The checksum cannot cover itself, so the old one goes before the dump; left in, it would enter
  // the new sum and the file would count as damaged.
  doc.erase("checksum");
  // Eight hex digits and the closing zero; %08x keeps leading zeros, so the text has a fixed
  // length.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", Crc32::Of(doc.dump()));
  doc["checksum"] = std::string("crc32:") + hex;
  return doc.dump(2);
}

TEST(CityArchive, AWrittenCityOpensWithEveryRecordPreferenceAndItsExportTime) {
  const CityArchive::Content city = SampleCity();
  LogCapture log;
  const CityArchive::Opened opened = CityArchive::Open("city.json", CityArchive::Write(city), Limits());
  ASSERT_EQ(opened.verdict, Verdict::Accepted) << opened.message;
  EXPECT_EQ(log.ErrorCount(), 0);
  // Records are held by pointer, and the opened ones are new objects, so both sides are compared
  // as formatted text rather than by address.
  EXPECT_EQ(CityFile::Format(opened.content.records, opened.content.pendingCost),
            CityFile::Format(city.records, city.pendingCost));
  EXPECT_EQ(PreferenceFile::Format(opened.content.preferences), PreferenceFile::Format(city.preferences));
  EXPECT_EQ(opened.content.exported, kExported);
}

TEST(CityArchive, TheChecksumCoversValuesNotLayout) {
  const std::string file = CityArchive::Write(SampleCity());
  // Whitespace and member order are the writer's; a reader that re-indents the file changes neither.
  const std::string reflowed = nlohmann::json::parse(file).dump(7);
  EXPECT_EQ(CityArchive::Open("city.json", reflowed, Limits()).verdict, Verdict::Accepted);
}

TEST(CityArchive, TheFileNameCarriesTheUtcDateOfTheExport) {
  EXPECT_EQ(CityArchive::FileName(kExported), "skylift-city-2026-12-30.json");
  // One microsecond before midnight still belongs to 1 January: the date is cut down to the day,
  // not rounded.
  EXPECT_EQ(CityArchive::FileName(UtcTime(sys_days(year(2027) / January / 2) - microseconds(1))),
            "skylift-city-2027-01-01.json");
}

// The stored stage counts from zero and is shown one higher, so 3 reads as "Stage 4". A single
// building takes the singular, zero takes the plural, and the thousands separators leave a minus
// sign in front: -1500 becomes "-1,500".
TEST(CityArchive, TheSummaryNamesStageBuildingsAndCoinsAsThePlayerSeesThem) {
  struct Case {
    int32_t stage;
    int buildings;
    int32_t coins;
    const char* summary;
  };
  const Case cases[] = {
      {3, 23, 18240, "Stage 4, 23 buildings, 18,240 coins"},
      {0, 1, 500, "Stage 1, 1 building, 500 coins"},
      {0, 0, 0, "Stage 1, 0 buildings, 0 coins"},
      {9, 1200, 2147483647, "Stage 10, 1,200 buildings, 2,147,483,647 coins"},
      {1, 2, -1500, "Stage 2, 2 buildings, -1,500 coins"},
  };
  for (const Case& c : cases) {
    CityArchive::Content city;
    // Fills rows of 20 so that no two buildings share a cell. With 1,200 of them the last is at
    // (19, 59), far off the grid, which does not matter here because Summary is given no limits.
    for (int i = 0; i < c.buildings; ++i) city.records.push_back(Record(0, i % 20, i / 20, 50));
    city.preferences = {{"CurrentStage", c.stage}, {"Coins", c.coins}};
    EXPECT_EQ(CityArchive::Summary(city), c.summary);
  }
}

TEST(CityArchive, ADamagedForeignNewerOrHostileFileIsRefusedWithAnErrorLine) {
  const std::string good = CityArchive::Write(SampleCity());
  struct Case {
    const char* what;
    // A std::string and not a plain pointer, since one case holds a zero byte and passes its
    // length of 4; read as a C string it would end after two bytes.
    std::string text;
    Verdict verdict;
    const char* logged;  // a part of the error line
  };
  std::string oneDigit = good;
  // Turns 18240 into 98240, which is still valid JSON and a plausible amount, so only the checksum
  // can tell. The sample must keep that coin value, or find has no position to give.
  oneDigit[oneDigit.find("18240")] = '9';
  nlohmann::json unsigned_ = nlohmann::json::parse(good);
  unsigned_.erase("checksum");
  const std::string noChecksum = unsigned_.dump(4);
  // The verdicts also pin the order of checks: "[1, 2, 3]" has no checksum, yet it is Foreign and
  // not Damaged, so the kind of file is judged first. Among the edited records, gridZ 7 is just
  // past a grid of 7, 121 citizens are one more than the planned 120, and 9 blocks house 9 * 10 =
  // 90, fewer than the 96 living there.
  const Case cases[] = {
      {"empty", "", Verdict::Damaged, "is not JSON"},
      {"cut in half", good.substr(0, good.size() / 2), Verdict::Damaged, "is not JSON"},
      {"cut at the last brace", good.substr(0, good.rfind('}')), Verdict::Damaged, "is not JSON"},
      {"a coin value changed", oneDigit, Verdict::Damaged, "does not match its checksum"},
      {"no checksum", noChecksum, Verdict::Damaged, "has no checksum"},
      {"bytes that are no text", std::string("\xff\xfe\x00{", 4), Verdict::Damaged, "is not JSON"},
      {"a save file", CityFile::Format({Record(0, 0, 0, 50)}, 0), Verdict::Foreign,
       "not a Skylift city file"},
      {"a list", "[1, 2, 3]", Verdict::Foreign, "not a Skylift city file"},
      {"another format", Edited(good, [](nlohmann::json& d) { d["format"] = "other-city"; }),
       Verdict::Foreign, "not a Skylift city file"},
      {"version 2", Edited(good, [](nlohmann::json& d) { d["version"] = 2; }), Verdict::Newer,
       "is of version 2, this game reads version 1"},
      {"version 0", Edited(good, [](nlohmann::json& d) { d["version"] = 0; }), Verdict::Foreign,
       "its version is 0"},
      {"version as text", Edited(good, [](nlohmann::json& d) { d["version"] = "1"; }), Verdict::Foreign,
       "its version is \"1\""},
      {"no version", Edited(good, [](nlohmann::json& d) { d.erase("version"); }), Verdict::Foreign,
       "its version is"},
      {"an export time that does not read",
       Edited(good, [](nlohmann::json& d) { d["exported"] = "yesterday"; }), Verdict::Damaged,
       "export time \"yesterday\" does not read"},
      {"brackets nested deep", std::string(100000, '[') + std::string(100000, ']'), Verdict::Foreign,
       "nests deeper than a city file"},
      {"a building type the catalogue lacks",
       Edited(good, [](nlohmann::json& d) { d["city"]["list"][0]["buildingTypeIndex"] = 42; }),
       Verdict::Refused, "type 42 is not from 0 to 4"},
      {"a building off the grid", Edited(good, [](nlohmann::json& d) { d["city"]["list"][1]["gridX"] = 20; }),
       Verdict::Refused, "gridX"},
      {"a type its stage has not unlocked",
       Edited(good, [](nlohmann::json& d) { d["city"]["list"][0]["buildingTypeIndex"] = 5; }),
       Verdict::Refused, "type 5 is not from 0 to 4"},
      {"a cell beyond its stage's grid",
       Edited(good, [](nlohmann::json& d) { d["city"]["list"][1]["gridZ"] = 7; }), Verdict::Refused,
       "gridZ 7 is not from 0 to 6"},
      {"more citizens than planned",
       Edited(good, [](nlohmann::json& d) { d["city"]["list"][1]["actualPopulation"] = 121; }),
       Verdict::Refused, "actualPopulation 121 is not from 0 to 120"},
      {"more citizens than its blocks house",
       Edited(good, [](nlohmann::json& d) { d["city"]["list"][1]["blockCount"] = 9; }), Verdict::Refused,
       "actualPopulation 96 is more than 9 blocks house"},
      {"two buildings on one cell",
       Edited(good, [](nlohmann::json& d) { d["city"]["list"][1]["gridX"] = 0; }), Verdict::Refused,
       "another building stands on that cell"},
      {"a record member of the wrong type",
       Edited(good, [](nlohmann::json& d) { d["city"]["list"][0]["quality"] = "high"; }), Verdict::Refused,
       "quality"},
      {"a city list that is no list", Edited(good, [](nlohmann::json& d) { d["city"]["list"] = 5; }),
       Verdict::Refused, "list"},
      {"coins as text", Edited(good, [](nlohmann::json& d) { d["preferences"]["Coins"] = "lots"; }),
       Verdict::Refused, "Coins"},
      {"coins beyond 32 bits", Edited(good, [](nlohmann::json& d) { d["preferences"]["Coins"] = 1e12; }),
       Verdict::Refused, "Coins"},
      {"coins that a start would read as another type",
       Edited(good, [](nlohmann::json& d) { d["preferences"]["Coins"] = "500"; }), Verdict::Refused, "Coins"},
      {"a stage no city reaches",
       Edited(good, [](nlohmann::json& d) { d["preferences"]["CurrentStage"] = 10; }), Verdict::Refused,
       "stored stage 10 is out of range, using 9"},
      {"a negative stage", Edited(good, [](nlohmann::json& d) { d["preferences"]["CurrentStage"] = -1; }),
       Verdict::Refused, "stored stage -1 is out of range, using 0"},
      {"preferences that are no object",
       Edited(good,
              [](nlohmann::json& d) {
                // Braces around two plain numbers make a JSON array, not an object, which is the
                // wrong shape this case needs.
                d["preferences"] = {1, 2};
              }),
       Verdict::Refused, "not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each case, so an error line left by an earlier one cannot satisfy the
    // checks below.
    LogCapture log;
    const CityArchive::Opened opened = CityArchive::Open("picked.json", c.text, Limits());
    EXPECT_EQ(opened.verdict, c.verdict);
    EXPECT_FALSE(opened.message.empty());
    // A refusal hands over nothing, not even the parts that were read before the fault was found,
    // so a caller cannot take up half a city.
    EXPECT_TRUE(opened.content.records.empty());
    EXPECT_TRUE(opened.content.preferences.empty());
    // The failure text shows the last logged line; the test for an empty log comes first because
    // back() on an empty list is undefined.
    EXPECT_TRUE(log.ContainsError(c.logged)) << (log.lines().empty() ? "" : log.lines().back().text);
    EXPECT_TRUE(log.ContainsError("picked.json"));
  }
}

}  // namespace
}  // namespace sky
