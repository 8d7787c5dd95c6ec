// "Export city" and "Import city" as a player uses them: the settings window's buttons in the running
// game, a file picked, the question answered, and the game that starts again on the city it chose.
#include "settings/city_archive_ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_test_support.h"
#include "app/game_app.h"
#include "city_data/building_data.h"
#include "city_data/city_archive.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/exchange/recording_file_exchange.h"
#include "platform/exchange/safekeeping.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// The same day and hour as LastIncomeTime in the home preferences, so the 18240 coins expected
// below leave no room for income earned while away.
const UtcTime kStart = UtcTime(sys_days(year(2026) / December / 30) + hours(9));

// The stream does not create missing directories, so they are made first. Binary mode keeps the
// bytes as given on every platform.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Reads the raw bytes, so two reads can be compared exactly; a file that cannot be opened reads as
// an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A game on its own data directory, with the recording file exchange (no folder of the player's is
// touched) and saves written in line.
class Game {
 public:
  // `replaced`: how the platform keeps a replaced city (copies on a desktop, one undo in a browser).
  explicit Game(const fs::path& data, Safekeeping::Replaced replaced = Safekeeping::Replaced::Copies) {
    GameSettings settings;
    settings.dataDir = data;
    settings.utcStart = kStart;
    settings.saveWriting = SaveWriter::Mode::InLine;
    GameContent content = GameContent::Default();
    // With no factory set the game runs on the recording exchange, which the cast in files()
    // depends on.
    content.makeFileExchange = nullptr;
    // Wraps the default hook instead of dropping it: the old one is copied into the capture before
    // the assignment, is skipped when empty, and runs before the mode is set.
    content.prepareWorld = [prepare = content.prepareWorld, replaced](World& world, const GameSettings& s) {
      if (prepare) prepare(world, s);
      world.System<Safekeeping>().SetReplaced(replaced);
    };
    app_ = std::make_unique<GameApp>(settings, content);
    // An ASSERT cannot be used in a constructor, because it returns a value-less return from the
    // function; a failed start is recorded and construction goes on.
    EXPECT_TRUE(app_->Start());
    Step(3);
  }

  // Asked of the app at each call, so a test sees the world that is current after an import has
  // started the game again. Do not hold the reference across a confirmed import.
  World& world() { return app_->world(); }
  GameApp& app() { return *app_; }
  // The cast is unchecked and holds only while the constructor leaves makeFileExchange null.
  RecordingFileExchange& files() {
    return static_cast<RecordingFileExchange&>(world().System<Safekeeping>().files());
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) app_->StepHeadless();
  }
  // Clicks a shown button, then lets three frames pass.
  void Click(const std::string& name) {
    // The ASSERTs here leave only Click, not the calling test, which runs on after the failure is
    // recorded. A button that exists but is not running, as in a closed window, counts as a
    // failure.
    Entity* object = world().FindByName(name);
    ASSERT_TRUE(object) << name;
    UIButton* button = object->Get<UIButton>();
    ASSERT_TRUE(button && button->isRunning()) << name << " is not shown";
    button->Click();
    Step(3);
  }
  // An object that does not exist counts as not open, so false does not tell a closed window from
  // an absent one.
  bool Open(const std::string& window) {
    const Entity* object = world().FindByName(window);
    return object && object->activeInTree();
  }
  std::string Label(const std::string& name) {
    const Entity* object = world().FindByName(name);
    const UIText* text = object ? object->Get<UIText>() : nullptr;
    return text ? text->text() : "<none>";
  }
  // Counts zero when there is no BuildingData instance, the same answer as for an empty city.
  size_t Buildings() {
    return BuildingData::Instance() ? BuildingData::Instance()->placedBuildings.size() : 0;
  }
  // The fallback of -1 tells a missing key from a city with no coins.
  int32_t Coins() { return world().System<StorageSystem>().prefs().GetInt("Coins", -1); }

 private:
  std::unique_ptr<GameApp> app_;
};

// A label's line breaks stand where the sentence has spaces. Turning them back lets the tests
// compare whole sentences without knowing where the text wraps. The argument is a copy, so the
// caller's string stays as it was.
std::string Unwrapped(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// Gives each test two data directories under one temporary one: home, seeded with a saved city,
// and away, which is left unwritten so that a game there begins as a new one. A typical test
// exports from home, lets that game end, then imports the text into away.
class CityArchiveUITest : public ::testing::Test {
 protected:
  CityArchiveUITest() {
    // The echo setting is static and shared by every test in the process, so the destructor turns
    // it back on.
    Log::SetEcho(false);
    // Both files must be on disk before a Game is made, since the game loads its city from them.
    // They hold two buildings, the number the tests count after an import.
    WriteFile(Home() / "buildings.json", R"({"list": [
        {"buildingTypeIndex": 0, "gridX": 0, "gridZ": 0, "blockCount": 12, "quality": 91,
         "expectedPopulation": 120, "actualPopulation": 109},
        {"buildingTypeIndex": 1, "gridX": 1, "gridZ": 0, "blockCount": 8, "quality": 64,
         "expectedPopulation": 80, "actualPopulation": 51}], "pendingCost": 0})");
    WriteFile(Home() / "preferences.json", R"({"Coins": 18240, "CurrentStage": 3, "FirstLaunch": 1,
        "HintsSeen": 127, "LastIncomeTime": "2026-12-30 09:00:00"})");
  }
  ~CityArchiveUITest() override { Log::SetEcho(true); }

  fs::path Home() const { return dir_.path() / "home"; }
  fs::path Away() const { return dir_.path() / "away"; }

  // The city file that "Export city" makes of the home city.
  std::string Exported() {
    // This game ends when the function returns, so a test can afterwards open its own game on the
    // same home directory.
    Game home(Home());
    home.Click(SceneNames::kSettingsButton);
    home.Click(SceneNames::kExportCityButton);
    EXPECT_EQ(home.files().offered().size(), 1u);
    EXPECT_TRUE(home.Open(SceneNames::kCityNoticeWindow));
    // The stage is stored from zero and shown from one: CurrentStage 3 reads "Stage 4", and 18240
    // coins read "18,240".
    EXPECT_NE(Unwrapped(home.Label(SceneNames::kCityNoticeText)).find("Stage 4, 2 buildings, 18,240 coins"),
              std::string::npos);
    home.Click(SceneNames::kCityNoticeButton);
    EXPECT_FALSE(home.Open(SceneNames::kCityNoticeWindow));
    // The checks above do not stop the function, so an empty list is still possible here, and
    // back() on it would be undefined.
    return home.files().offered().empty() ? "" : home.files().offered().back().text;
  }

  testing::TempDir dir_;
};

TEST_F(CityArchiveUITest, AnImportAskedAndConfirmedStartsTheGameOnTheCityOfTheFile) {
  const std::string file = Exported();
  Game away(Away());
  EXPECT_EQ(away.Buildings(), 0u);
  // The pick is queued before the click, because the import button asks the exchange for a file
  // and the answer must already be waiting.
  away.files().QueuePick("skylift-city-2026-12-30.json", file);
  away.Click(SceneNames::kSettingsButton);
  away.Click(SceneNames::kImportCityButton);
  ASSERT_TRUE(away.Open(SceneNames::kCityQuestionWindow));
  EXPECT_EQ(Unwrapped(away.Label(SceneNames::kCityQuestionText)),
            "Stage 4, 2 buildings, 18,240 coins \u2014 replace your city?");
  // Nothing is replaced while the question is open.
  EXPECT_EQ(away.Buildings(), 0u);

  away.Click(SceneNames::kCityReplaceButton);
  // One launch from the constructor and one from the confirmed import.
  EXPECT_EQ(away.app().launches(), 2);
  EXPECT_EQ(away.world().sceneName(), SceneNames::kPlanningScene);
  EXPECT_EQ(away.Buildings(), 2u);
  EXPECT_EQ(away.Coins(), 18240);
  EXPECT_FALSE(away.Open(SceneNames::kSettingsWindow));
  // Under Copies the replaced preferences stay beside the new ones under a name with a suffix.
  // Exactly one such file shows that the import kept one copy.
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(Away()))
    kept += entry.path().filename().string().starts_with("preferences.json.replaced-");
  EXPECT_EQ(kept, 1);
}

TEST_F(CityArchiveUITest, ARefusedFileIsNamedInANoticeAndTheCityStays) {
  std::string damaged = Exported();
  // Turns the first 18240 into 98240. Length and layout stay the same, so the file is still
  // readable and has to be refused for its changed content alone.
  damaged[damaged.find("18240")] = '9';
  struct Case {
    const char* what;
    std::string text;
    const char* told;
  };
  const Case cases[] = {
      {"damaged", damaged, "This file is damaged"},
      {"cut short", damaged.substr(0, 100), "damaged or cut short"},
      {"foreign", "{\"list\": []}", "This is not a Skylift city file."},
  };
  Game home(Home());
  // Read after the game has started, so that anything the start itself writes is already included
  // and the comparison at the end covers only the refused imports.
  const std::string save = ReadFile(Home() / "buildings.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    home.files().QueuePick("picked.json", c.text);
    home.Click(SceneNames::kSettingsButton);
    home.Click(SceneNames::kImportCityButton);
    EXPECT_FALSE(home.Open(SceneNames::kCityQuestionWindow));
    ASSERT_TRUE(home.Open(SceneNames::kCityNoticeWindow));
    const std::string notice = Unwrapped(home.Label(SceneNames::kCityNoticeText));
    EXPECT_NE(notice.find(c.told), std::string::npos) << notice;
    EXPECT_NE(notice.find("Your city is unchanged."), std::string::npos) << notice;
    home.Click(SceneNames::kCityNoticeButton);
    // Closes the settings again so that each case starts from the same state, with the settings
    // button there to be clicked.
    home.Click(SceneNames::kSettingsCloseButton);
  }
  // Still the first launch: a refused file must not start the game again.
  EXPECT_EQ(home.app().launches(), 1);
  EXPECT_EQ(home.Buildings(), 2u);
  EXPECT_EQ(ReadFile(Home() / "buildings.json"), save);
}

TEST_F(CityArchiveUITest, CancelAndClosingTheWindowLeaveTheCityAndAskNoMore) {
  const std::string file = Exported();
  Game away(Away());
  away.Click(SceneNames::kSettingsButton);
  away.files().QueuePick("city.json", file);
  away.Click(SceneNames::kImportCityButton);
  away.Click(SceneNames::kCityCancelButton);
  EXPECT_FALSE(away.Open(SceneNames::kCityQuestionWindow));

  // The question left open when the window closes is no answer, and is gone when it opens again.
  away.files().QueuePick("city.json", file);
  away.Click(SceneNames::kImportCityButton);
  ASSERT_TRUE(away.Open(SceneNames::kCityQuestionWindow));
  // Presses the button directly, without the check in Click that it is shown, so that the settings
  // close while the question is still open.
  away.world().FindByName(SceneNames::kSettingsCloseButton)->Get<UIButton>()->Click();
  away.Step(3);
  away.Click(SceneNames::kSettingsButton);
  EXPECT_FALSE(away.Open(SceneNames::kCityQuestionWindow));
  // A pick the player cancels shows nothing.
  away.files().QueueCancel();
  away.Click(SceneNames::kImportCityButton);
  EXPECT_FALSE(away.Open(SceneNames::kCityQuestionWindow));
  EXPECT_FALSE(away.Open(SceneNames::kCityNoticeWindow));
  // Cancelling, closing the window and picking nothing all leave the game on its first launch.
  EXPECT_EQ(away.app().launches(), 1);
  EXPECT_EQ(away.Buildings(), 0u);
}

TEST_F(CityArchiveUITest, AnExportThatCannotBeKeptSaysWhy) {
  Game home(Home());
  // Set before the export, so that the offer of the file fails with this reason; the same words
  // must then reach both the notice and the log.
  home.files().FailOffers("the disk is full");
  home.Click(SceneNames::kSettingsButton);
  // Must exist before the export click to catch the error it logs.
  LogCapture log;
  home.Click(SceneNames::kExportCityButton);
  ASSERT_TRUE(home.Open(SceneNames::kCityNoticeWindow));
  EXPECT_NE(
      Unwrapped(home.Label(SceneNames::kCityNoticeText)).find("could not be exported: the disk is full"),
      std::string::npos);
  EXPECT_TRUE(log.ContainsError("Export: the city file could not be kept (the disk is full)"));
}

TEST_F(CityArchiveUITest, WhereTheReplacedCityIsOneUndoItComesBackOnce) {
  const std::string file = Exported();
  Game away(Away(), Safekeeping::Replaced::OneUndo);
  away.Click(SceneNames::kSettingsButton);
  ASSERT_TRUE(away.world().FindByName(SceneNames::kUndoImportButton));
  // In this mode the button is there from the start but cannot be used until a city has been
  // replaced.
  EXPECT_FALSE(away.world().FindByName(SceneNames::kUndoImportButton)->Get<UIButton>()->interactable());
  away.files().QueuePick("city.json", file);
  away.Click(SceneNames::kImportCityButton);
  away.Click(SceneNames::kCityReplaceButton);
  ASSERT_EQ(away.Buildings(), 2u);
  // The replaced city is held as the one undo, so no copies with a suffix may appear in the data
  // directory.
  for (const auto& entry : fs::directory_iterator(Away()))
    EXPECT_EQ(entry.path().filename().string().find(".replaced-"), std::string::npos) << entry.path();

  away.Click(SceneNames::kSettingsButton);
  away.Click(SceneNames::kUndoImportButton);
  ASSERT_TRUE(away.Open(SceneNames::kCityQuestionWindow));
  // The city replaced was the new game in away, which no one had played: stage 1, no buildings and
  // the starting 500 coins.
  EXPECT_EQ(Unwrapped(away.Label(SceneNames::kCityQuestionText)),
            "Stage 1, 0 buildings, 500 coins \u2014 bring back the city you replaced?");
  away.Click(SceneNames::kCityReplaceButton);
  // The first start, the import and the undo make three launches.
  EXPECT_EQ(away.app().launches(), 3);
  EXPECT_EQ(away.Buildings(), 0u);
  EXPECT_EQ(away.Coins(), 500);
  away.Click(SceneNames::kSettingsButton);
  // The undo is used up: bringing the old city back does not make the imported one available as a
  // further undo.
  EXPECT_FALSE(away.world().FindByName(SceneNames::kUndoImportButton)->Get<UIButton>()->interactable());
}

TEST_F(CityArchiveUITest, ADesktopHasNoUndoRow) {
  Game home(Home());
  // Under the default Copies mode the button is not built at all, unlike OneUndo, where it exists
  // and is merely disabled.
  EXPECT_EQ(home.world().FindByName(SceneNames::kUndoImportButton), nullptr);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// The records, the tower of the day's streak and the volumes live in the preferences, so the city
// file carries them to the next device with the city.
TEST_F(CityArchiveUITest, AnImportedCityBringsItsRecordsItsStreakAndItsVolumes) {
  // Replaces the fixture's preferences before Exported opens the home game. Coins and stage keep
  // their values, because Exported checks the summary line made from them.
  WriteFile(Home() / "preferences.json", R"({"Coins": 18240, "CurrentStage": 3, "FirstLaunch": 1,
      "HintsSeen": 127, "LastIncomeTime": "2026-12-30 09:00:00", "RecordTallestTower": 27,
      "RecordBestQuality": 96, "RecordPerfectRun": 11, "RecordBuildingsBuilt": 9,
      "RecordLargestPopulation": 1450, "RecordDaysPlayed": 12, "DailyLastDay": 20817,
      "DailyStreak": 4, "MusicVolume": 0.25, "EffectsVolume": 0.5})");
  const std::string file = Exported();
  Game away(Away());
  away.files().QueuePick("skylift-city-2026-12-30.json", file);
  away.Click(SceneNames::kSettingsButton);
  away.Click(SceneNames::kImportCityButton);
  away.Click(SceneNames::kCityReplaceButton);
  ASSERT_EQ(away.app().launches(), 2);
  // Taken after the second launch, so the values read are those of the game running on the
  // imported city.
  const PreferenceStore& prefs = away.world().System<StorageSystem>().prefs();
  const std::pair<const char*, int32_t> kept[] = {
      {"RecordTallestTower", 27},  {"RecordBestQuality", 96}, {"RecordPerfectRun", 11},
      {"RecordBuildingsBuilt", 9}, {"DailyLastDay", 20817},   {"RecordLargestPopulation", 1450},
      {"DailyStreak", 4}};
  for (const auto& [key, value] : kept) EXPECT_EQ(prefs.GetInt(key, -1), value) << key;
  // The day of the import's start may count once more.
  EXPECT_GE(prefs.GetInt("RecordDaysPlayed", -1), 12);
  // The two volumes differ, so a mix-up between the keys would show; -1 stands for a key that did
  // not arrive.
  EXPECT_FLOAT_EQ(prefs.GetFloat("MusicVolume", -1.0f), 0.25f);
  EXPECT_FLOAT_EQ(prefs.GetFloat("EffectsVolume", -1.0f), 0.5f);
}

}  // namespace
}  // namespace sky
