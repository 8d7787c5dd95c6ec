// The line on the island that asks a browser player to keep the city, as the game shows it: the
// platform's answers stand in a RecordingSiteStorage, the days on the simulated clock.
#include "guidance/keep_city_reminder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/app_test_support.h"
#include "app/game_app.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/exchange/recording_site_storage.h"
#include "platform/exchange/safekeeping.h"
#include "platform/ui/hint_bubble.h"
#include "platform/ui/ui_button.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

using namespace std::chrono;

const UtcTime kMorning = UtcTime(sys_days(year(2026) / December / 30) + hours(8));

struct Site {
  std::optional<bool> persisted;  // before the game asks
  bool installed;
  std::optional<bool> answer;  // to the game's request
};

class KeepCityReminderTest : public ::testing::Test {
 protected:
  KeepCityReminderTest() { Log::SetEcho(false); }
  ~KeepCityReminderTest() override { Log::SetEcho(true); }

  // Starts the game at `at` on the test's data directory with the site's answers, plays a few frames,
  // and says whether the line is on the island then.
  bool ShownAt(UtcTime at, Site site, const std::string& data = "data", bool withBuilding = true) {
    GameSettings settings;
    settings.dataDir = dir_.path() / data;
    if (withBuilding) WriteCityOfOneBuilding(settings.dataDir);
    settings.utcStart = at;
    settings.saveWriting = SaveWriter::Mode::InLine;
    GameContent content = GameContent::Default();
    content.makeFileExchange = nullptr;
    const auto prepare = content.prepareWorld;
    content.prepareWorld = [prepare, site](World& world, const GameSettings& s) {
      if (prepare) prepare(world, s);
      world.System<Safekeeping>().SetSiteStorage(
          std::make_unique<RecordingSiteStorage>(site.persisted, site.installed, site.answer));
    };
    game_ = std::make_unique<GameApp>(settings, content);
    EXPECT_TRUE(game_->Start());
    for (int i = 0; i < 5; ++i) game_->StepHeadless();
    return Reminder().shown();
  }
  KeepCityReminder& Reminder() { return *game_->world().FindFirst<KeepCityReminder>(); }
  static void WriteCityOfOneBuilding(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "buildings.json")
        << R"({"list": [{"buildingTypeIndex": 0, "gridX": 1, "gridZ": 1, "blockCount": 8, "quality": 90,)"
           R"( "expectedPopulation": 80, "actualPopulation": 72, "coins": 0, "pendingCost": 0}], "pendingCost": 0})";
  }

  testing::TempDir dir_;
  std::unique_ptr<GameApp> game_;
};

TEST_F(KeepCityReminderTest, ShowsOnlyWhileTheBrowserMayClearTheCity) {
  struct Case {
    const char* what;
    Site site;
    bool shown;
  };
  const Case cases[] = {
      {"refused, not installed", {false, false, false}, true},
      {"not yet known, then refused", {std::nullopt, false, false}, true},
      {"granted at the first save", {false, false, true}, false},
      {"granted before", {true, false, true}, false},
      {"added to the home screen", {false, true, false}, false},
      // A browser that never answers is given no warning it cannot back up.
      {"never answered", {std::nullopt, false, std::nullopt}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShownAt(kMorning, c.site, c.what), c.shown);
    game_.reset();
  }
}

// A first screen has no city to keep yet: the line waits for the first building.
TEST_F(KeepCityReminderTest, SaysNothingBeforeThereIsABuildingToKeep) {
  const Site browser{false, false, false};
  EXPECT_FALSE(ShownAt(kMorning, browser, "empty", /*withBuilding=*/false));
  game_.reset();
  EXPECT_TRUE(ShownAt(kMorning + minutes(5), browser, "empty")) << "nor did it mark the day";
}

// The line gives way to a first-run hint and comes back once the hint has gone.
TEST_F(KeepCityReminderTest, NeverShowsOverAHint) {
  const Site browser{false, false, false};
  ASSERT_TRUE(ShownAt(kMorning, browser));
  HintBubble* bubble = game_->world().FindFirst<HintBubble>();
  ASSERT_NE(bubble, nullptr);
  bubble->PointAt({100, 100}, HintBubble::Side::Above, "a hint", "test");
  game_->StepHeadless();
  EXPECT_FALSE(Reminder().shown());
  bubble->Hide();
  game_->StepHeadless();
  EXPECT_TRUE(Reminder().shown());
}

TEST_F(KeepCityReminderTest, ShowsOnceADayAndGoesWithATap) {
  const Site browser{false, false, false};
  ASSERT_TRUE(ShownAt(kMorning, browser));
  Reminder().line->Click();
  game_->StepHeadless();
  EXPECT_FALSE(Reminder().shown());
  game_.reset();
  // Later the same UTC day: not again.
  EXPECT_FALSE(ShownAt(kMorning + hours(15), browser));
  game_.reset();
  // The next day: once more.
  EXPECT_TRUE(ShownAt(kMorning + hours(16) + minutes(1), browser));
}

TEST_F(KeepCityReminderTest, NeverShowsDuringAConstruction) {
  const Site browser{false, false, false};
  GameSettings settings;
  settings.dataDir = dir_.path() / "data";
  settings.utcStart = kMorning;
  settings.saveWriting = SaveWriter::Mode::InLine;
  settings.construct = ConstructRequest{0, 12};
  GameContent content = GameContent::Default();
  content.prepareWorld = [prepare = content.prepareWorld, browser](World& world, const GameSettings& s) {
    if (prepare) prepare(world, s);
    world.System<Safekeeping>().SetSiteStorage(
        std::make_unique<RecordingSiteStorage>(browser.persisted, browser.installed, browser.answer));
  };
  GameApp game(settings, content);
  ASSERT_TRUE(game.Start());
  for (int i = 0; i < 30; ++i) game.StepHeadless();
  EXPECT_EQ(game.world().sceneName(), SceneNames::kConstructionScene);
  EXPECT_EQ(game.world().FindFirst<KeepCityReminder>(), nullptr);
}

}  // namespace
}  // namespace sky
