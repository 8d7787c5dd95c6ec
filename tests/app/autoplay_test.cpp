#include "app/autoplay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "city_data/building_data.h"
#include "construction/completion_window_ui.h"
#include "construction/construction_manager.h"
#include "construction/tower_manager.h"
#include "economy/progression_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/scratch_directory.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::ReadText;
using testing::SceneTestGame;

// Lets the player run until it has nothing more to play, at most `seconds` of game time.
int64_t PlayUntilDone(SceneTestGame& game, Autoplay& player, double seconds = 600.0) {
  int64_t frames = 0;
  while (frames < static_cast<int64_t>(seconds * 60.0) && player.BeforeFrame(game.world())) {
    game.Step();
    ++frames;
  }
  return frames;
}

// A returning player with that balance: the set-up of the first frame reads it.
void ReturnWith(SceneTestGame& game, int32_t coins) {
  PreferenceStore& prefs = game.world().System<StorageSystem>().prefs();
  prefs.SetInt("FirstLaunch", 1);
  prefs.SetInt("Coins", coins);
  game.Step();
}

TEST(Autoplay, PlaysAConstructionLandingEveryBlockAndConfirmsItIntoTheCity) {
  SceneTestGame game(7, ConstructRequest{0, 10});
  ASSERT_TRUE(game.started());
  game.Step();
  Autoplay player(1);
  LogCapture log;
  PlayUntilDone(game, player);
  EXPECT_EQ(player.finished(), 1);
  EXPECT_TRUE(log.ContainsInfo("Autoplay: construction 1 of 1 finished: 10 blocks"));
  EXPECT_TRUE(log.ContainsInfo("Autoplay: played 1 constructions"));
  // The one construction asked for is confirmed too: it stands in the city and in its file.
  EXPECT_EQ(game.world().sceneName(), SceneNames::kPlanningScene);
  const BuildingData& data = *BuildingData::Instance();
  ASSERT_EQ(data.placedBuildings.size(), 1u);
  const PlacedBuildingRecord& record = *data.placedBuildings[0];
  EXPECT_EQ(record.blockCount, 10);
  EXPECT_EQ(record.actualPopulation, 100) << "every block landed";
  // It aims for the pull into line.
  EXPECT_GE(record.quality, 90);
  EXPECT_NE(ReadText(game.dataDirectory() / "buildings.json").find("\"blockCount\": 10"), std::string::npos);
}

// The player taps like a person: a press on a UI element never drops, so it taps beside the panel
// that covers the middle of the screen, and never presses the button under it.
TEST(Autoplay, TapsBesideWhatCoversTheScreenAndNeverOnIt) {
  SceneTestGame game(11, ConstructRequest{1, 4});
  ASSERT_TRUE(game.started());
  World& world = game.world();
  Entity& canvas = world.Create("CoverCanvas");
  canvas.Add<Canvas>().sortingOrder = 5;
  Entity& cover = world.Create("Cover", &canvas.transform());
  UIRect& rect = cover.Add<UIRect>();
  rect.sizeBeyondAnchors = {900.0f, 1000.0f};
  cover.Add<UIImage>();
  int clicks = 0;
  cover.Add<UIButton>().clicked.Connect([&clicks] { ++clicks; });
  game.Step();

  Autoplay player(1);
  LogCapture log;
  PlayUntilDone(game, player);
  EXPECT_EQ(player.finished(), 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(TowerManager::Instance()->placedBlocks.size(), 4u);
  // The panel covers the result's confirm button too: the player gives up on it, and says so.
  EXPECT_TRUE(log.ContainsError("Autoplay: the result could not be confirmed within 30 s; stopping"));
  EXPECT_TRUE(BuildingData::Instance()->placedBuildings.empty());
}

TEST(Autoplay, ConfirmsEachResultAndStartsTheNextConstructionWhileMoreAreAsked) {
  SceneTestGame game(5, ConstructRequest{2, 3});
  ASSERT_TRUE(game.started());
  game.Step();
  Autoplay player(3);
  PlayUntilDone(game, player, 900.0);
  EXPECT_EQ(player.finished(), 3);
  const BuildingData& data = *BuildingData::Instance();
  // All three were confirmed into the city, each on its own cell.
  ASSERT_EQ(data.placedBuildings.size(), 3u);
  const PlacedBuildingRecord& first = *data.placedBuildings[0];
  const PlacedBuildingRecord& second = *data.placedBuildings[1];
  EXPECT_EQ(first.gridX, 0);
  EXPECT_EQ(first.gridZ, 0);
  EXPECT_EQ(first.buildingTypeIndex, 2);
  EXPECT_EQ(first.blockCount, 3);
  // Planned in the planning scene: type 1 needs a type 0 beside it, so the second is a type 0, with
  // the block count the parameters window proposed (the floor for a city of one building).
  EXPECT_FALSE(second.gridX == 0 && second.gridZ == 0);
  EXPECT_EQ(second.buildingTypeIndex, 0);
  EXPECT_EQ(second.blockCount, 9);
  // The third is the next type up, beside the type 0.
  const PlacedBuildingRecord& third = *data.placedBuildings[2];
  EXPECT_EQ(third.buildingTypeIndex, 1);
  EXPECT_LE(std::abs(third.gridX - second.gridX), 1);
  EXPECT_LE(std::abs(third.gridZ - second.gridZ), 1);
  EXPECT_EQ(game.world().sceneName(), SceneNames::kPlanningScene);
}

TEST(Autoplay, PlansFromThePlanningSceneAndTakesTheCreditWhenTheCoinsAreShort) {
  SceneTestGame game(9);
  ASSERT_TRUE(game.started());
  ReturnWith(game, 10);
  Autoplay player(1);
  LogCapture log;
  PlayUntilDone(game, player);
  EXPECT_EQ(player.finished(), 1);
  EXPECT_TRUE(log.ContainsInfo("Взят кредит. Текущий баланс: -129"));
  EXPECT_EQ(game.world().sceneName(), SceneNames::kPlanningScene);
  ASSERT_EQ(BuildingData::Instance()->placedBuildings.size(), 1u);
  EXPECT_EQ(BuildingData::Instance()->placedBuildings[0]->buildingTypeIndex, 0);
}

// Before planning a building the player looks at the next stage, as a person taps the star: it buys
// the stage when the balance pays (a larger island, one more type, the balance set to 1000) and else
// closes the window and builds.
TEST(Autoplay, BuysTheNextStageWhenTheBalancePaysAndElseClosesItsWindowAndBuilds) {
  struct Case {
    int32_t coins;
    int32_t stage;  // after the player's first look at the stage window
  };
  for (const Case c : {Case{10, 0}, Case{1000000, 1}}) {
    SCOPED_TRACE("a balance of " + std::to_string(c.coins));
    SceneTestGame game(9);
    ASSERT_TRUE(game.started());
    ReturnWith(game, c.coins);
    Autoplay player(1);
    LogCapture log;
    PlayUntilDone(game, player);
    EXPECT_EQ(player.finished(), 1);
    ASSERT_NE(ProgressionManager::Instance(), nullptr);
    EXPECT_EQ(ProgressionManager::Instance()->GetCurrentStage(), c.stage);
    EXPECT_EQ(game.world().System<StorageSystem>().prefs().GetInt("CurrentStage"), c.stage);
    EXPECT_EQ(log.ContainsInfo("Autoplay: bought the next stage after construction 0"), c.stage == 1);
    EXPECT_FALSE(ProgressionManager::Instance()->isOpen());
    ASSERT_EQ(BuildingData::Instance()->placedBuildings.size(), 1u);
  }
}

// Back after an hour with a city and a balance that pays the next stage: the welcome back covers the
// star at first; the player closes it and buys the stage all the same.
TEST(Autoplay, LooksAtTheStageOnceTheWelcomeBackIsClosed) {
  SceneTestGame game(21);
  ASSERT_TRUE(game.started());
  game.Step();
  auto record = std::make_shared<PlacedBuildingRecord>();
  record->blockCount = 10;
  record->quality = 100;
  record->actualPopulation = 100;
  record->expectedPopulation = 100;
  BuildingData::Instance()->AddBuilding(record, 1000000);
  game.Step(2);
  game.world().clock().Advance(3600.0);
  ASSERT_TRUE(game.game().Restart());
  game.Step();
  ASSERT_EQ(game.State()["windows"][SceneNames::kWelcomeWindow], true);
  Autoplay player(1);
  PlayUntilDone(game, player);
  EXPECT_EQ(player.finished(), 1);
  const ProgressionManager* stage = ProgressionManager::Instance();
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->GetCurrentStage(), 1);
}

// An island with no free cell and a balance short of the next stage: the player demolishes the
// building that earns least (on credit, for the fee it cannot pay) and builds on its cell.
TEST(Autoplay, DemolishesThePoorestBuildingOfAFullIslandAndBuildsInItsPlace) {
  SceneTestGame game(9);
  ASSERT_TRUE(game.started());
  BuildingData& city = *BuildingData::Instance();
  for (int32_t x = 0; x < 4; ++x) {
    for (int32_t z = 0; z < 4; ++z) {
      auto record = std::make_shared<PlacedBuildingRecord>();
      record->gridX = x;
      record->gridZ = z;
      record->blockCount = 10;
      record->quality = 90;
      record->expectedPopulation = 100;
      record->actualPopulation = (x == 2 && z == 1) ? 20 : 90;
      city.placedBuildings.push_back(record);
    }
  }
  city.SaveToJson();
  ASSERT_TRUE(game.game().Restart());
  ReturnWith(game, 10);
  Autoplay player(1);
  LogCapture log;
  PlayUntilDone(game, player);
  EXPECT_EQ(player.finished(), 1);
  EXPECT_TRUE(log.ContainsInfo("Autoplay: no type has a free cell; demolishing the building on 2,1"));
  EXPECT_TRUE(log.ContainsInfo("Autoplay: played 1 constructions"));
  const BuildingData& after = *BuildingData::Instance();
  ASSERT_EQ(after.placedBuildings.size(), 16u);
  const PlacedBuildingRecord& built = *after.placedBuildings.back();
  EXPECT_EQ(built.gridX, 2);
  EXPECT_EQ(built.gridZ, 1);
  EXPECT_EQ(built.buildingTypeIndex, 1) << "the highest type, now beside type 0 on every side";
  for (const auto& record : after.placedBuildings) EXPECT_NE(record->actualPopulation, 20);
}

TEST(Autoplay, ClosesTheInterstitialThatTheConstructionBrings) {
  SceneTestGame game(9);
  ASSERT_TRUE(game.started());
  // The 56th construction always shows one.
  game.world().System<StorageSystem>().prefs().SetInt("ConstructionCount", 55);
  game.Step(120);
  Autoplay player(1);
  PlayUntilDone(game, player);
  EXPECT_EQ(player.finished(), 1);
  const nlohmann::json state = game.State();
  EXPECT_EQ(state["ads"]["interstitialsShown"], 1);
  EXPECT_EQ(state["ads"]["overlay"], nullptr);
  ASSERT_EQ(state["records"].size(), 1u);
  EXPECT_EQ(state["records"][0]["blockCount"], 8);
}

TEST(Autoplay, StopsWhenTheSceneOffersNothingToPlay) {
  SceneTestGame game(5);
  ASSERT_TRUE(game.started());
  game.world().RegisterScene("Elsewhere", [](World& w) { w.Create("Nothing"); });
  game.world().LoadSceneNow("Elsewhere");
  game.Step();
  Autoplay player(1);
  LogCapture log;
  EXPECT_FALSE(player.BeforeFrame(game.world()));
  EXPECT_EQ(player.finished(), 0);
  EXPECT_TRUE(log.ContainsInfo("Autoplay: no construction to play"));
}

}  // namespace
}  // namespace sky
