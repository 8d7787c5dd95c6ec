/*
 * Checks carrying a city from one data folder to another through a single exported file. The
 * fixture writes a saved city into Home() before each test; Export turns it into a file, and
 * Import asks its question on a stream before it puts the file's city into Home() or Away().
 * Success is judged by comparing the saves and by starting a real game on them, refusal by
 * comparing a Snapshot of the folder from before and after. Times are passed in, since both the
 * file name and the income depend on them.
 */
#include "app/city_file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/exit_status.h"
#include "app/game_app.h"
#include "app_test_support.h"
#include "city_data/city_archive.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Half an hour after the LastIncomeTime of kCityPrefs, so the city is exported with some time not
// yet accounted for.
const UtcTime kExported = UtcTime(sys_days(year(2026) / December / 30) + hours(9));

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // a test goes on to open the file.
  std::ofstream(path, std::ios::binary) << text;
}

// Every file of a folder and its bytes: what "nothing changed" is measured against.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  // directory_iterator throws on a missing folder; the empty map lets it compare like an empty
  // one.
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = ReadFile(entry.path());
  return files;
}

constexpr const char* kCitySave = R"({
    "list": [
        {"buildingTypeIndex": 0, "gridX": 0, "gridZ": 0, "blockCount": 12, "quality": 91,
         "expectedPopulation": 120, "actualPopulation": 109, "coins": 0, "pendingCost": 0},
        {"buildingTypeIndex": 1, "gridX": 1, "gridZ": 0, "blockCount": 8, "quality": 64,
         "expectedPopulation": 80, "actualPopulation": 51, "coins": 0, "pendingCost": 0},
        {"buildingTypeIndex": 0, "gridX": 0, "gridZ": 1, "blockCount": 20, "quality": 100,
         "expectedPopulation": 200, "actualPopulation": 200, "coins": 0, "pendingCost": 0}
    ],
    "pendingCost": 0
})";

constexpr const char* kCityPrefs = R"({
    "Coins": 18240,
    "CurrentStage": 1,
    "FirstLaunch": 1,
    "HintsSeen": 127,
    "LastIncomeTime": "2026-12-30 08:30:00",
    "Vibration": 0
})";

class CityFileCommandsTest : public ::testing::Test {
 protected:
  CityFileCommandsTest() {
    Log::SetEcho(false);
    WriteFile(Home() / "buildings.json", kCitySave);
    WriteFile(Home() / "preferences.json", kCityPrefs);
  }
  ~CityFileCommandsTest() override { Log::SetEcho(true); }

  fs::path Home() const { return dir_.path() / "home"; }
  fs::path Away() const { return dir_.path() / "away"; }

  int Export(const fs::path& data, const fs::path& file, UtcTime at = kExported) {
    CommandLineOptions options;
    options.dataDir = data;
    options.utcStart = at;
    options.exportFile = file;
    return CityFileCommands::Export(options, content_);
  }
  int Import(const fs::path& data, const fs::path& file, const std::string& answer, UtcTime at) {
    CommandLineOptions options;
    options.dataDir = data;
    options.utcStart = at;
    options.importFile = file;
    // An empty answer gives a stream already at its end, as when input closes without a reply.
    std::istringstream answers(answer);
    // Emptied first, so question_ holds the prompt of the latest import only.
    question_.str("");
    return CityFileCommands::Import(options, content_, answers, question_);
  }
  // The coins a game started at `at` on `data` holds once its first frame has paid what it owes.
  int32_t CoinsAtStart(const fs::path& data, UtcTime at) {
    GameSettings settings;
    settings.dataDir = data;
    settings.utcStart = at;
    settings.saveWriting = SaveWriter::Mode::InLine;
    GameApp game(settings, content_);
    EXPECT_TRUE(game.Start());
    game.StepHeadless();
    // The -1 marks a missing key, which would otherwise look like a city without coins.
    return game.world().System<StorageSystem>().prefs().GetInt("Coins", -1);
  }

  testing::TempDir dir_;
  GameContent content_ = GameContent::Default();
  std::ostringstream question_;
};

TEST_F(CityFileCommandsTest, ACityExportedAndImportedElsewhereIsTheSameCityByteForByte) {
  const fs::path file = dir_.path() / "city.json";
  ASSERT_EQ(Export(Home(), file), kExitOk);
  WriteFile(Away() / "buildings.json", R"({"list": [], "pendingCost": 0})");
  ASSERT_EQ(Import(Away(), file, "y\n", kExported + hours(1)), kExitOk);
  // CurrentStage 1 is shown as stage 2, one above the stored number. The three buildings are the
  // records of the list, and 18240 gets a thousands separator.
  EXPECT_EQ(question_.str(), "Stage 2, 3 buildings, 18,240 coins \u2014 replace your city? [y/N] ");
  // The values as the game writes them: the same records, the same preferences, marked as imported
  // (the first start welcomes nobody back).
  EXPECT_EQ(nlohmann::json::parse(ReadFile(Away() / "buildings.json")), nlohmann::json::parse(kCitySave));
  // Both sides are parsed, so spacing and key order do not count. Only CityImported may differ
  // from the exported preferences; another added or missing key fails the comparison.
  nlohmann::json prefs = nlohmann::json::parse(kCityPrefs);
  prefs["CityImported"] = 1;
  EXPECT_EQ(nlohmann::json::parse(ReadFile(Away() / "preferences.json")), prefs);
  // The old city of the target folder must survive under a new name. The comparison adds 1 only if
  // the text is exactly the old one, so a copy with other content counts for nothing.
  int kept = 0;
  for (const auto& [name, text] : Snapshot(Away()))
    if (name.starts_with("buildings.json.replaced-")) kept += text == R"({"list": [], "pendingCost": 0})";
  EXPECT_EQ(kept, 1);
}

TEST_F(CityFileCommandsTest, TheTimeBetweenExportAndImportEarnsAsAClosedGameWould) {
  const fs::path file = dir_.path() / "city.json";
  ASSERT_EQ(Export(Home(), file), kExitOk);
  // 14:00, five and a half hours after LastIncomeTime. If the import set that time anew, Away
  // would earn less than Home and the last comparison would fail.
  const UtcTime later = kExported + hours(5);
  ASSERT_EQ(Import(Away(), file, "yes\n", later), kExitOk);
  // The same city left closed from the export on, started as late.
  const int32_t closed = CoinsAtStart(Home(), later);
  // Rules out a match in which neither city earned anything.
  EXPECT_GT(closed, 18240);
  EXPECT_EQ(CoinsAtStart(Away(), later), closed);
}

TEST_F(CityFileCommandsTest, ExportToAFolderNamesTheFileAfterTheDate) {
  fs::create_directories(dir_.path() / "out");
  ASSERT_EQ(Export(Home(), dir_.path() / "out"), kExitOk);
  EXPECT_TRUE(fs::is_regular_file(dir_.path() / "out" / "skylift-city-2026-12-30.json"));
}

TEST_F(CityFileCommandsTest, ARefusedOrDeclinedImportChangesNothing) {
  const fs::path good = dir_.path() / "good.json";
  ASSERT_EQ(Export(Home(), good), kExitOk);
  const std::string file = ReadFile(good);
  std::string changed = file;
  // Five digits for five, so the text stays valid JSON of the same length and the checksum has to
  // tell. The replace throws if the coins are not found, which stops the test from running on an
  // unchanged file.
  changed.replace(changed.find("18240"), 5, "98240");
  nlohmann::json newer = nlohmann::json::parse(file);
  newer["version"] = 7;
  struct Case {
    const char* what;
    std::string text;
    std::string answer;
    const char* logged;
  };
  // A run of '{' breaks JSON at its second character, while a run of '[' stays legal however long
  // and has to be stopped by the depth limit. The last two cases carry a good file and fail on the
  // answer: a plain no, and input that ends.
  const Case cases[] = {
      {"damaged", changed, "y\n", "does not match its checksum"},
      {"truncated", file.substr(0, file.size() - 40), "y\n", "is not JSON"},
      {"of a newer version", newer.dump(4), "y\n", "is of version 7"},
      {"hostile", std::string(200000, '{'), "y\n", "is not JSON"},
      {"nested deep", std::string(200000, '['), "y\n", "nests deeper than a city file"},
      {"foreign", "{\"list\": []}", "y\n", "not a Skylift city file"},
      {"declined", file, "n\n", "Your city is unchanged."},
      {"unanswered", file, "", "Your city is unchanged."},
  };
  const std::map<std::string, std::string> before = Snapshot(Home());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path picked = dir_.path() / "picked.json";
    WriteFile(picked, c.text);
    LogCapture log;
    EXPECT_EQ(Import(Home(), picked, c.answer, kExported), kExitFailed);
    // A bad file is logged as an error; a player who does not say yes is only told at Info, though
    // both return kExitFailed.
    EXPECT_TRUE(log.Contains(c.answer.starts_with("y") ? LogLevel::Error : LogLevel::Info, c.logged));
    EXPECT_TRUE(log.ContainsError("Your city is unchanged.") || !c.answer.starts_with("y"));
    // Names are compared as well as bytes, so a leftover temporary or a .replaced- copy fails here
    // too.
    EXPECT_EQ(Snapshot(Home()), before);
  }
  LogCapture log;
  EXPECT_EQ(Import(Home(), dir_.path() / "missing.json", "y\n", kExported), kExitFailed);
  EXPECT_TRUE(log.ContainsError("Import: cannot read"));
  EXPECT_EQ(Snapshot(Home()), before);
}

// Only a regular file is read: a pipe nobody writes to, a device that never ends or a folder is
// refused at once, never waited on.
TEST_F(CityFileCommandsTest, AnImportOfAnythingButARegularFileIsRefusedAtOnce) {
  const fs::path pipe = dir_.path() / "city.fifo";
  // Opening a pipe for reading normally blocks until a writer comes, so an import that simply
  // opened it would hang the test.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path zero = dir_.path() / "zero.json";
  // The link has an ordinary .json name; what it leads to has to decide.
  fs::create_symlink("/dev/zero", zero);
  const std::map<std::string, std::string> before = Snapshot(Home());
  for (const fs::path& file : {pipe, zero, dir_.path()}) {
    SCOPED_TRACE(file.string());
    LogCapture log;
    EXPECT_EQ(Import(Home(), file, "y\n", kExported), kExitFailed);
    EXPECT_TRUE(log.ContainsError("it is not a regular file"));
    EXPECT_EQ(Snapshot(Home()), before);
  }
}

}  // namespace
}  // namespace sky
