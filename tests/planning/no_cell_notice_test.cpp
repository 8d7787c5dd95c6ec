/*
 * Checks the notice that explains why a chosen building type lights no cell. The wording is tested
 * directly through the reason function, then in a running game, where clicks on the type buttons
 * choose a type and the game's state shows which labels are visible.
 */
#include "planning/no_cell_notice.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "city_data/building_data.h"
#include "planning/grid_cell_selector.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_test_game.h"

namespace sky {
namespace {

using testing::SceneTestGame;

TEST(NoCellNotice, ReasonsNameTheNeighboursATypeNeeds) {
  // The type is an index from 0 while the text counts from 1, so index 1 reads "Type 2". True
  // means that a free cell exists and only the neighbours are lacking.
  EXPECT_EQ(NoCellNotice::Reason(1, true), "Type 2 needs a type 1 building\nbeside a free cell");
  EXPECT_EQ(NoCellNotice::Reason(2, true),
            "Type 3 needs a type 1 building and\na type 2 building side by side");
  EXPECT_EQ(NoCellNotice::Reason(4, true),
            "Type 5 needs buildings of types 1 to 4\nall around one free cell");
  // On a full grid the type makes no difference to the text.
  for (int32_t type : {0, 1, 5})
    EXPECT_EQ(NoCellNotice::Reason(type, false), "No free cell left:\nevery cell has a building") << type;
}

TEST(NoCellNotice, ShowsWhileAChosenTypeLightsNothingAndGoesWithTheChoice) {
  SceneTestGame game(5);
  game.Step();
  // A hidden label is absent from the state, so its count is 0.
  EXPECT_EQ(game.State()["labels"].count(SceneNames::kNoCellText), 0u) << "hidden while nothing is chosen";

  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(1)));
  nlohmann::json s = game.State();
  ASSERT_EQ(s["planning"]["litCells"], nlohmann::json::array());
  EXPECT_EQ(s["labels"][SceneNames::kNoCellText], "Type 2 needs a type 1 building\nbeside a free cell");

  // Type 1 lights cells: no reason to give.
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  EXPECT_EQ(game.State()["labels"].count(SceneNames::kNoCellText), 0u);
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(1)));
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(1)));  // a second click drops the type
  EXPECT_EQ(game.State()["labels"].count(SceneNames::kNoCellText), 0u);
}

TEST(NoCellNotice, AFullGridSaysNoCellIsFree) {
  SceneTestGame game(6);
  game.Step();
  BuildingData& data = *BuildingData::Instance();
  // Read from the selector, so that the loops cover the whole grid whatever its size.
  const int32_t size = game.world().FindFirst<GridCellSelector>()->gridSize;
  for (int32_t x = 0; x < size; ++x)
    for (int32_t y = 0; y < size; ++y) {
      auto record = std::make_shared<PlacedBuildingRecord>();
      record->gridX = x;
      record->gridZ = y;
      data.placedBuildings.push_back(record);
    }
  // The first type needs no neighbours, so only the lack of a free cell can bring up the notice
  // here.
  ASSERT_TRUE(game.Click(SceneNames::BuildingButton(0)));
  EXPECT_EQ(game.State()["labels"][SceneNames::kNoCellText], "No free cell left:\nevery cell has a building");
}

}  // namespace
}  // namespace sky
