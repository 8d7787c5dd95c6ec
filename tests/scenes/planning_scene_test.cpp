#include "scenes/planning_scene.h"

#include <gtest/gtest.h>

#include <memory>

#include "city_data/building_data.h"
#include "city_data/building_type_library.h"
#include "city_data/game_data_manager.h"
#include "construction/drone_block_spawner.h"
#include "scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

TEST(PlanningScene, HoldsThePersistentObjectsSoItCanBeTheFirstScene) {
  SceneTestGame game(3);
  ASSERT_TRUE(game.started());
  game.Step();
  EXPECT_EQ(game.world().sceneName(), "PlanningScene");
  ASSERT_NE(BuildingData::Instance(), nullptr);
  ASSERT_NE(GameDataManager::Instance(), nullptr);
  ASSERT_NE(BuildingTypeLibrary::Instance(), nullptr);
  EXPECT_TRUE(BuildingData::Instance()->gameObject().persistent());
  EXPECT_NE(BuildingTypeLibrary::Instance()->GetCompletedBuilding(8), nullptr);
}

TEST(PlanningScene, NextConstructionButtonBuildsTheSameSizeOnTheFirstFreeCell) {
  SceneTestGame game(3);
  ASSERT_TRUE(game.started());
  game.Step();
  BuildingData& data = *BuildingData::Instance();
  for (int x : {0, 1, 3}) {
    auto record = std::make_shared<PlacedBuildingRecord>();
    record->gridX = x;
    data.placedBuildings.push_back(record);
  }
  data.selectedBuildingTypeIndex = 3;
  data.blockCount = 6;

  ASSERT_TRUE(game.Click("NextConstructionButton"));
  game.Step();
  EXPECT_EQ(game.world().sceneName(), "ConstructionScene");
  EXPECT_EQ(data.selectedGridX, 2);
  EXPECT_EQ(data.selectedGridY, 0);
  EXPECT_EQ(data.blockCount, 6);
  EXPECT_EQ(data.expectedPopulation, 60);
  const DroneBlockSpawner* spawner = game.world().FindFirst<DroneBlockSpawner>();
  ASSERT_TRUE(spawner && spawner->currentBlock());
  EXPECT_EQ(spawner->currentBlock()->name(), "Type3_FirstBlock");
}

}  // namespace
}  // namespace sky
