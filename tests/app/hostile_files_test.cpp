// The game started on data directories whose files are hostile: damaged, huge, of the wrong kind, of
// the wrong types, every seed of the fuzz corpora. Each start comes up in the planning scene within a
// few frames, keeps whatever it could not use beside the file, and starts again cleanly.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app_test_support.h"
#include "city_data/building_data.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/file_io.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// A hostile file: what it is named in the data directory, and how it is made there.
struct Hostile {
  std::string label;
  std::string name;
  std::function<void(const fs::path& file)> make;
};

// The returned function holds its own copy of the text, because it runs long after the temporary
// string passed in here is gone. Binary mode writes the bytes as they are on every platform.
std::function<void(const fs::path&)> Text(std::string text) {
  return [text](const fs::path& file) { std::ofstream(file, std::ios::binary) << text; };
}

std::string Repeat(const std::string& part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += part;
  return text;
}

// The given members go last, so naming a default key again puts it in the object twice:
// Record("\"quality\": -100") holds quality 80 and then quality -100. Such a case tests the new
// value only as long as the reader lets the later duplicate win. An empty argument would leave a
// trailing comma and break the JSON.
std::string Record(const std::string& members) {
  return "{\"buildingTypeIndex\": 0, \"gridX\": 0, \"gridZ\": 0, \"blockCount\": 10, \"quality\": 80, "
         "\"expectedPopulation\": 100, \"actualPopulation\": 90, " +
         members + "}";
}

// Only describes the files. Each maker runs later, inside the data folder of its own case.
std::vector<Hostile> MakeHostileFiles() {
  const std::string city = "buildings.json";
  const std::string prefs = "preferences.json";
  std::vector<Hostile> files;
  for (const std::string& name : {city, prefs}) {
    files.push_back({"empty", name, Text("")});
    files.push_back({"truncated", name, Text("{\n    \"list\": [\n        {\n")});
    // The length is passed because the literal starts with a zero byte; without it the string
    // would end up empty and repeat the case above.
    files.push_back({"binary", name, Text(std::string("\0\xff\xfe\x01\x80", 5))});
    files.push_back({"byte-order mark", name, Text("\xEF\xBB\xBF{}")});
    // 0xC3 opens a two-byte sequence, but 0x28 cannot continue one, so the JSON syntax is fine and
    // only the encoding is wrong.
    files.push_back({"invalid UTF-8 text", name, Text("{\"a\": \"\xc3\x28\"}")});
    // The brackets balance, so depth is the only thing wrong. A parser that recurses once per
    // level would need 100,000 stack frames.
    files.push_back({"deeply nested", name, Text(Repeat("[", 100000) + Repeat("]", 100000))});
    files.push_back({"a number", name, Text("42")});
    files.push_back({"null", name, Text("null")});
    files.push_back({"a list", name, Text("[1, 2, 3]")});
    // Valid JSON syntax, but far beyond the largest double, which is about 1.8e308.
    files.push_back({"huge number", name, Text("{\"Coins\": 1e999999, \"list\": 1e999999}")});
    // Opening a pipe for reading normally blocks until a writer appears, so a start that simply
    // opened it would hang here instead of failing.
    files.push_back({"pipe", name, [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }});
    // This source never ends, so a reader that goes on to the end of the file would never come
    // back.
    files.push_back(
        {"link to /dev/zero", name, [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }});
    // fs::exists follows links and reports false here, although the directory entry is there and
    // occupies the name.
    files.push_back(
        {"link to nowhere", name, [](const fs::path& f) { fs::create_symlink("/no/such/file", f); }});
    files.push_back({"folder", name, [](const fs::path& f) { fs::create_directory(f); }});
    // The temporary stream closes at the end of its statement, so the brace is on disk before the
    // file is stretched to 73,400,320 bytes. The added part reads as zeros.
    files.push_back({"70 MB", name, [](const fs::path& f) {
                       std::ofstream(f) << "{";
                       fs::resize_file(f, 70ull << 20);
                     }});
  }
  // Quoting a value in an error line walks it; the reader refuses anything this deep first.
  const std::string deep = Repeat("[", 60000) + Repeat("]", 60000);
  // From here on the outer JSON is well formed, and the trouble sits inside a value the game looks
  // for.
  files.push_back({"60,000 levels in the list", city, Text("{\"list\": " + deep + "}")});
  files.push_back(
      {"60,000 levels as pendingCost", city, Text("{\"list\": [], \"pendingCost\": " + deep + "}")});
  files.push_back({"60,000 levels as a record", city, Text("{\"list\": [" + deep + "]}")});
  files.push_back({"60,000 levels as coins", prefs, Text("{\"FirstLaunch\": 1, \"Coins\": " + deep + "}")});
  files.push_back({"list is null", city, Text("{\"list\": null}")});
  files.push_back({"list is an object", city, Text("{\"list\": {\"gridX\": 1}}")});
  // The product of the two values is positive, -100 * -9000 = 900,000, so a sign check on a
  // product alone would not notice them.
  files.push_back({"two negatives", city,
                   Text("{\"list\": [" + Record("\"quality\": -100, \"actualPopulation\": -9000") + "]}")});
  files.push_back({"type 100", city, Text("{\"list\": [" + Record("\"buildingTypeIndex\": 100") + "]}")});
  files.push_back(
      {"off the grid", city, Text("{\"list\": [" + Record("\"gridX\": 5000, \"gridZ\": -7") + "]}")});
  // One record plus 19,999 repeats, all at gridX 0 and gridZ 0.
  files.push_back(
      {"20000 on one cell", city,
       Text("{\"list\": [" + Record("\"coins\": 0") + Repeat(", " + Record("\"coins\": 0"), 19999) + "]}")});
  files.push_back(
      {"members of every type", city,
       Text("{\"list\": [" + Record("\"quality\": \"80\", \"coins\": true, \"pendingCost\": [1]") +
            "], \"pendingCost\": {}}")});
  files.push_back({"coins as text", prefs, Text("{\"Coins\": \"500\", \"FirstLaunch\": 1}")});
  files.push_back({"coins with a fraction", prefs, Text("{\"Coins\": 500.5, \"FirstLaunch\": 1}")});
  files.push_back(
      {"every key of the wrong type", prefs,
       Text("{\"Coins\": [], \"FirstLaunch\": \"x\", \"LastIncomeTime\": 5, \"UnderConstruction\": 1.5, "
            "\"PreConstructionCoins\": {}, \"LastBlocks\": -1e9, \"ConstructionCount\": null, "
            "\"CurrentStage\": 1000000, \"ADSTimer_TotalTime\": \"forever\"}")});
  files.push_back(
      {"time far away", prefs, Text("{\"FirstLaunch\": 1, \"LastIncomeTime\": \"9999-12-31 23:59:59\"}")});
  // 2147483647 is the largest 32-bit signed integer, so adding even one coin to it in that type
  // overflows.
  files.push_back(
      {"credit to refund of the largest balance", prefs,
       Text("{\"FirstLaunch\": 1, \"UnderConstruction\": 1, \"PreConstructionCoins\": 2147483647}")});
  // Every seed the fuzz targets start from.
  for (const auto& [folder, name] : {std::pair<const char*, std::string>{"save_file_fuzz", city},
                                     {"hostile_city_fuzz", city},
                                     {"preference_file_fuzz", prefs}}) {
    // The iterator throws if a corpus folder is absent, so all three must exist. A new seed file
    // is picked up without a change here.
    for (const auto& seed :
         fs::directory_iterator(fs::path(SKYLIFT_SOURCE_DIR) / "fuzz" / "corpus" / folder)) {
      const fs::path from = seed.path();
      files.push_back({std::string(folder) + "/" + from.filename().string(), name,
                       [from](const fs::path& f) { fs::copy_file(from, f); }});
    }
  }
  return files;
}

// The echo setting is shared by the whole process, so the destructor turns it back on for the
// tests that follow.
class HostileFiles : public ::testing::Test {
 protected:
  HostileFiles() { Log::SetEcho(false); }
  ~HostileFiles() override { Log::SetEcho(true); }
};

// All cases share one test, so a failed ASSERT also ends the cases after it; the trace names the
// file it happened on.
TEST_F(HostileFiles, EachStartReachesThePlanningSceneAndKeepsWhatItCouldNotUse) {
  int started = 0;
  for (const Hostile& hostile : MakeHostileFiles()) {
    SCOPED_TRACE(hostile.name + ": " + hostile.label);
    // A new folder for each case keeps the leftovers of one from counting for the next. It is
    // declared before the game and so outlives it.
    testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    hostile.make(data / hostile.name);
    GameSettings settings;
    settings.dataDir = data;
    settings.utcStart = UtcTime(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1));
    settings.saveWriting = SaveWriter::Mode::InLine;
    // Set up before the game is built, so that messages from its construction and start are
    // captured too.
    LogCapture log;
    GameApp game(settings);
    ASSERT_TRUE(game.Start());
    for (int frame = 0; frame < 30; ++frame) game.StepHeadless();
    EXPECT_EQ(game.world().sceneName(), SceneNames::kPlanningScene);
    // Catches messages that quote a hostile value whole: the 60,000-level value alone is 120,000
    // characters long.
    for (const LogLine& line : log.lines()) EXPECT_LT(line.text.size(), 600u) << line.text.substr(0, 100);
    // Whatever was left out is still there to recover, and the game's own files read whole now.
    const bool leftOut =
        log.Contains(LogLevel::Error, "Unreadable") || log.Contains(LogLevel::Error, "dropped") ||
        log.Contains(LogLevel::Error, "left out") || log.Contains(LogLevel::Error, "skipped") ||
        log.Contains(LogLevel::Error, "out of range");
    // The case is recognised by the wording of the log messages. If one is reworded, the words
    // above must follow, or this check is silently skipped.
    if (leftOut) {
      bool kept = false;
      for (const auto& entry : fs::directory_iterator(data))
        kept = kept || entry.path().filename().string().find(".unreadable-") != std::string::npos;
      // Reading the first line is allowed because leftOut is true only when something was logged.
      EXPECT_TRUE(kept) << log.lines().front().text.substr(0, 200);
    }
    // Drops the errors of the first start, so the count below covers the second one alone. That
    // one must log none, which shows that the damaged file no longer stands in the way.
    log.Clear();
    ASSERT_TRUE(game.Restart());
    for (int frame = 0; frame < 5; ++frame) game.StepHeadless();
    EXPECT_EQ(log.ErrorCount(), 0) << (log.lines().empty() ? "" : log.lines().front().text.substr(0, 200));
    // Reached only when both starts succeeded; the total goes into the test report.
    ++started;
  }
  RecordProperty("hostile_files", started);
}

}  // namespace
}  // namespace sky
