/*
 * Checks that a tap on a building's model opens the info window on that building's own record, and
 * that other taps leave the window closed. The tests build a scene from City(), turn a cell into a
 * screen point through ModelOn and ScreenOfModel, tap there and compare the record the window
 * holds with the entry in placedBuildings.
 */
#include "planning/building_click_manager.h"

#include <gtest/gtest.h>

#include "planning/building_clickable.h"
#include "planning/planning_grid_scene.h"

namespace sky {
namespace {

using testing::Building;
using testing::ModelShape;
using testing::PlanningGridOptions;
using testing::PlanningGridScene;

Entity* ModelOn(const PlanningGridScene& scene, int32_t x, int32_t z) {
  for (Entity* m : scene.Models())
    if (const auto* c = m->Get<BuildingClickable>(); c && c->gridX == x && c->gridZ == z) return m;
  return nullptr;
}

// The middle of a model as the camera sees it.
glm::vec2 ScreenOfModel(const PlanningGridScene& scene, int32_t x, int32_t z) {
  // The cell must hold a model: ModelOn gives null for an empty one, and its result is
  // dereferenced at once.
  return scene.ScreenOf(ModelOn(scene, x, z)->Get<MeshDrawer>()->worldBounds().center);
}

PlanningGridOptions City(bool colliderOnChild = false) {
  PlanningGridOptions options;
  ModelShape model;
  model.colliderOnChild = colliderOnChild;
  options.models = {model};
  options.records = {Building(0, 1, 1), Building(0, 2, 3)};
  return options;
}

TEST(BuildingClickManager, TapOnAModelShowsThatVeryRecord) {
  PlanningGridScene scene(City());
  ASSERT_EQ(scene.clickManager->infoUI.get(), scene.info);
  ASSERT_FALSE(scene.info->isOpen());

  scene.TapAt(ScreenOfModel(scene, 2, 3));

  EXPECT_TRUE(scene.info->isOpen());
  EXPECT_EQ(scene.info->currentRecord(), scene.data->placedBuildings[1]);
}

TEST(BuildingClickManager, ColliderOnAChildFindsTheMarkerAbove) {
  PlanningGridScene scene(City(/*colliderOnChild=*/true));
  scene.TapAt(ScreenOfModel(scene, 1, 1));
  EXPECT_EQ(scene.info->currentRecord(), scene.data->placedBuildings[0]);
}

TEST(BuildingClickManager, TapOnAModelWhilePlacingOpensInfoAndPicksNoCell) {
  PlanningGridScene scene(City());
  scene.data->selectedBuildingTypeIndex = 0;
  scene.selector->HighlightAvailableCells(0);
  scene.selector->EnableSelection(true);
  // -7 is a mark that a picked cell would overwrite, so finding it afterwards proves that the tap
  // stopped at the model.
  scene.data->selectedGridX = -7;

  scene.TapAt(ScreenOfModel(scene, 1, 1));

  EXPECT_EQ(scene.info->currentRecord(), scene.data->placedBuildings[0]);
  EXPECT_EQ(scene.data->selectedGridX, -7);
  EXPECT_TRUE(scene.selector->selectionActive);
  EXPECT_FALSE(scene.LitCells().empty());
}

TEST(BuildingClickManager, TapsOverTheUIOrBesideTheModelsShowNothing) {
  PlanningGridScene scene(City());
  scene.blockingPanel->SetActive(true);
  scene.TapAt(ScreenOfModel(scene, 1, 1));
  EXPECT_FALSE(scene.info->isOpen());

  scene.blockingPanel->SetActive(false);
  scene.TapCell(3, 0);        // a free cell
  scene.TapAt({5.0f, 5.0f});  // the water
  EXPECT_FALSE(scene.info->isOpen());
}

TEST(BuildingClickManager, ModelWhoseRecordIsGoneShowsNothing) {
  PlanningGridScene scene(City());
  // The model at (1, 1) still stands, but index 0 of the list now holds the building at (2, 3). A
  // lookup by the old position would therefore open the wrong building instead of nothing.
  scene.data->placedBuildings.erase(scene.data->placedBuildings.begin());

  scene.TapAt(ScreenOfModel(scene, 1, 1));

  EXPECT_FALSE(scene.info->isOpen());
  EXPECT_EQ(scene.info->currentRecord(), nullptr);
}

}  // namespace
}  // namespace sky
