#include "construction/construction_hints.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "city_data/building_data.h"
#include "platform/storage/storage_system.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

bool AwaitSweep(SceneTestGame& game) {
  return game.StepUntil(
      [&] {
        const nlohmann::json c = game.State()["construction"];
        return c["blockHanging"] == true && c["droneState"] == "MovingBetween2And3";
      },
      20);
}

// The first construction: "Tap to drop the block" until the first drop, then one line on the lives
// and the bar until the next tap.
TEST(ConstructionHints, TheFirstConstructionTeachesTheDropThenTheLives) {
  SceneTestGame game(16, ConstructRequest{0, 8});
  game.Step();
  nlohmann::json s = game.State();
  EXPECT_EQ(s["hints"]["shown"], "Drop");
  EXPECT_EQ(s["labels"][SceneNames::kHintText], ConstructionHints::kDropText.str());
  // A tap while the drone travels drops nothing, and the hint stays.
  game.Tap(game.world().screenSize() * 0.5f);
  EXPECT_EQ(game.State()["hints"]["shown"], "Drop");

  ASSERT_TRUE(AwaitSweep(game));
  game.StepSeconds(0.5);
  game.Tap(game.world().screenSize() * 0.5f);
  s = game.State();
  EXPECT_EQ(s["hints"]["shown"], "LivesAndProgress");
  EXPECT_EQ(s["labels"][SceneNames::kHintText], ConstructionHints::kLivesText.str());
  game.Tap(game.world().screenSize() * 0.5f);
  s = game.State();
  EXPECT_EQ(s["hints"]["shown"], nullptr);
  EXPECT_EQ(s["hints"]["seen"], nlohmann::json::array({"Drop", "LivesAndProgress"}));
}

TEST(ConstructionHints, ALaterConstructionShowsNone) {
  SceneTestGame game(17, ConstructRequest{0, 8});
  game.world().System<StorageSystem>().prefs().SetInt("HintsSeen", 63);
  game.Step(2);
  EXPECT_EQ(game.State()["hints"]["shown"], nullptr);
  EXPECT_EQ(game.world().FindByName(SceneNames::kHintCard)->active(), false);
}

TEST(ConstructionHints, ACityThatStandsIsNotTaughtTheDrop) {
  SceneTestGame game(19, ConstructRequest{0, 8});
  BuildingData::Instance()->AddBuilding(std::make_shared<PlacedBuildingRecord>(), 0);
  game.Step(2);
  EXPECT_EQ(game.State()["hints"]["shown"], nullptr);
}

}  // namespace
}  // namespace sky
