#include "economy/welcome_back_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "city_data/building_data.h"
#include "city_data/city_transfer.h"
#include "platform/exchange/safekeeping.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/back_navigation.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

TEST(WelcomeBackUI, FormatsTheTimeAwayInItsLargestUnits) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {{45.9, "45 s"},
                        {60, "1 min"},
                        {3599, "59 min"},
                        {7200, "2 h"},
                        {8100, "2 h 15 min"},
                        {86400, "1 day"},
                        {3 * 86400.0 + 4 * 3600.0 + 59, "3 days 4 h"},
                        {-5, "0 s"}};
  for (const Case& c : cases) EXPECT_EQ(WelcomeBackUI::FormatAway(c.seconds), c.text) << c.seconds;
}

// A city of one building (100 citizens at 100% in type 1: a coin every 6 s), left for an hour.
class ReturningPlayer : public ::testing::Test {
 protected:
  ReturningPlayer() : game(21) {
    game.Step();
    auto record = std::make_shared<PlacedBuildingRecord>();
    record->blockCount = 10;
    record->quality = 100;
    record->actualPopulation = 100;
    record->expectedPopulation = 100;
    BuildingData::Instance()->AddBuilding(record, 0);
    game.Step(2);
  }
  void ComeBackAfter(double seconds) {
    game.world().clock().Advance(seconds);
    ASSERT_TRUE(game.game().Restart());
    game.Step();
  }
  SceneTestGame game;
};

// A city brought in from a file exported an hour ago: the hour is paid, but the player was here all
// along, so nothing welcomes them back; a later start after time away does again.
TEST_F(ReturningPlayer, IsNotWelcomedRightAfterAnImport) {
  CityArchive::Content city = CityTransfer::FromWorld(game.world());
  const UtcTime now = game.world().clock().Now();
  city.exported = now - std::chrono::hours(1);
  const int32_t coinsBefore = game.State()["coins"].get<int32_t>();
  game.world().System<Safekeeping>().RequestFreshStart(
      [city, now](const FileIo& io, const std::filesystem::path& directory) {
        CityTransfer::Replace(io, directory, city, CityTransfer::Keep::Nothing, CityLimits{}, now);
      });
  game.Step(2);
  const nlohmann::json s = game.State();
  EXPECT_EQ(s["windows"][SceneNames::kWelcomeWindow], false);
  EXPECT_EQ(s["coins"], coinsBefore + 600) << "the hour since the export is paid";
  EXPECT_FALSE(s["prefs"].contains("CityImported"));

  ComeBackAfter(3600.0);
  EXPECT_EQ(game.State()["windows"][SceneNames::kWelcomeWindow], true);
}

TEST_F(ReturningPlayer, SeesTheTimeAwayAndTheCoinsCreditedForIt) {
  const int32_t coinsBefore = game.State()["coins"].get<int32_t>();
  ComeBackAfter(3600.0);
  const nlohmann::json s = game.State();
  ASSERT_EQ(s["windows"][SceneNames::kWelcomeWindow], true);
  EXPECT_EQ(s["labels"][SceneNames::kWelcomeTimeText], "You were away for 1 h");
  EXPECT_EQ(s["labels"][SceneNames::kWelcomeCoinsText], "+ 600");
  // The coins ring as the window opens (the island's music starts beside them).
  bool ringing = false;
  for (const nlohmann::json& voice : s["sound"]["playing"]) ringing = ringing || voice["clip"] == "coins";
  EXPECT_TRUE(ringing) << s["sound"].dump();
  // The window shows what the coin manager credited; it credits nothing itself.
  EXPECT_EQ(s["coins"].get<int32_t>(), game.world().System<StorageSystem>().prefs().GetInt("Coins", 0));
  EXPECT_GE(s["coins"].get<int32_t>(), coinsBefore + 600);
  const int32_t coinsShown = s["coins"].get<int32_t>();
  // A tap anywhere closes it, and nothing is credited again.
  game.Tap({30.0f, 30.0f});
  const nlohmann::json after = game.State();
  EXPECT_EQ(after["windows"][SceneNames::kWelcomeWindow], false);
  EXPECT_EQ(after["coins"].get<int32_t>(), coinsShown);
}

TEST_F(ReturningPlayer, TheCollectButtonAndTheBackKeyCloseIt) {
  ComeBackAfter(600.0);
  ASSERT_EQ(game.State()["windows"][SceneNames::kWelcomeWindow], true);
  ASSERT_TRUE(game.Click(SceneNames::kWelcomeCloseButton));
  EXPECT_EQ(game.State()["windows"][SceneNames::kWelcomeWindow], false);
  ComeBackAfter(600.0);
  ASSERT_EQ(game.State()["windows"][SceneNames::kWelcomeWindow], true);
  EXPECT_TRUE(game.world().System<BackNavigation>().Back());
  game.Step();
  EXPECT_EQ(game.State()["windows"][SceneNames::kWelcomeWindow], false);
}

TEST_F(ReturningPlayer, NoWindowWhenTheTimeAwayEarnedNoWholeCoin) {
  ComeBackAfter(2.0);  // a third of a coin
  EXPECT_EQ(game.State()["windows"][SceneNames::kWelcomeWindow], false);
}

TEST_F(ReturningPlayer, ComingBackFromAConstructionIsNoTimeAway) {
  game.world().clock().Advance(3600.0);
  game.world().LoadSceneNow(SceneNames::kPlanningScene);
  game.Step();
  EXPECT_EQ(game.State()["windows"][SceneNames::kWelcomeWindow], false)
      << "only the scene a game starts in welcomes";
}

TEST(WelcomeBackUI, AFirstStartHasNoWelcome) {
  SceneTestGame game(22);
  game.Step();
  EXPECT_EQ(game.State()["windows"][SceneNames::kWelcomeWindow], false);
}

}  // namespace
}  // namespace sky
