/*
 * Checks how city records become scaled models on the grid and how a demolition takes them away
 * again. Each test fills the options, and the scene's constructor loads the planning scene, stores
 * the records and steps a frame, so the models stand before the first check. Models are then
 * looked up by the cell stored in their marker, not by their position. After a demolition the
 * tests step a frame before they count.
 */
#include "planning/grid_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "planning/building_clickable.h"
#include "planning/planning_grid_scene.h"

namespace sky {
namespace {

using testing::Building;
using testing::ModelShape;
using testing::PlanningGridOptions;
using testing::PlanningGridScene;

// Cell of the fixture: 0.9 × 0.9 footprint, ground level -0.2, spacing 1 unless set.
constexpr float kCell = 0.9f;
constexpr float kGround = -0.2f;

// Null for a model that was placed without a marker, as happens when its template has no renderer.
const BuildingClickable* MarkerOf(const Entity& model) {
  return model.Get<BuildingClickable>();
}

// Models without a marker are skipped, and of several models on one cell the first child wins.
// Null means that no marked model stands there.
Entity* ModelOn(const PlanningGridScene& scene, int32_t x, int32_t z) {
  for (Entity* m : scene.Models())
    if (const BuildingClickable* c = MarkerOf(*m); c && c->gridX == x && c->gridZ == z) return m;
  return nullptr;
}

TEST(GridManager, PlacesAScaledModelAboveTheCellOfEveryRecord) {
  PlanningGridOptions options;
  // A spacing other than 1 tells cell indices from positions: cell (1, 2) must land at x = 1 × 1.5
  // = 1.5 and z = 2 × 1.5 = 3.
  options.cellSpacing = 1.5f;
  options.records = {Building(0, 1, 2), Building(0, 3, 0)};
  PlanningGridScene scene(options);

  ASSERT_EQ(scene.Models().size(), 2u);
  Entity* model = ModelOn(scene, 1, 2);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform().parent(), scene.gridParent);
  // The default model: 1 × 2 × 1 with its bottom at its origin. k = 0.6 × 0.9 / 1.
  const float k = 0.6f * kCell / 1.0f;
  // k = 0.54, the same on every axis, so the model keeps its shape.
  EXPECT_NEAR(model->transform().localScale().x, k, 1e-6f);
  EXPECT_NEAR(model->transform().localScale().y, k, 1e-6f);
  const glm::vec3 p = model->transform().localPosition();
  EXPECT_NEAR(p.x, 1.5f, 1e-6f);
  EXPECT_NEAR(p.y, kGround + 1.0f, 1e-6f);
  EXPECT_NEAR(p.z, 3.0f, 1e-6f);
  EXPECT_EQ(model->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_NE(ModelOn(scene, 3, 0), nullptr);
}

TEST(GridManager, TallAndFlatModelsBothFillSixtyPercentOfTheCell) {
  PlanningGridOptions options;
  // The wider horizontal side sets the scale: 0.54 / 0.5 = 1.08 for the tall model, 0.54 / 3 =
  // 0.18 for the flat one. Neither mesh has its bottom at its origin, so the origins must be
  // lifted by different amounts: 2 × 1.08 = 2.16 and 1.25 × 0.18 = 0.225.
  options.models = {ModelShape{{0.5f, 4.0f, 0.25f}, {0.0f, 0.0f, 0.0f}},   // tall, narrow
                    ModelShape{{2.0f, 0.5f, 3.0f}, {0.0f, -1.0f, 0.0f}}};  // wide, flat, centre below
  options.records = {Building(0, 0, 0), Building(1, 2, 2)};
  PlanningGridScene scene(options);

  for (const glm::ivec2 cell : {glm::ivec2(0, 0), glm::ivec2(2, 2)}) {
    Entity* model = ModelOn(scene, cell.x, cell.y);
    ASSERT_NE(model, nullptr);
    // World bounds include scale and position, so this measures the model as it stands in the
    // scene.
    const Bounds box = model->Get<MeshDrawer>()->worldBounds();
    EXPECT_NEAR(std::max(box.Size().x, box.Size().z), 0.6f * kCell, 1e-5f);
    // The scaled mesh's bottom stands one unit above the cell's ground.
    EXPECT_NEAR(box.Min().y, kGround + 1.0f, 1e-5f);
  }
  // Proportions are kept.
  const Bounds tall = ModelOn(scene, 0, 0)->Get<MeshDrawer>()->worldBounds();
  // 4 / 0.5 = 8 before scaling, and a uniform scale must not change it.
  EXPECT_NEAR(tall.Size().y / tall.Size().x, 8.0f, 1e-4f);
}

TEST(GridManager, TypeIndicesWrapAroundTheCatalogue) {
  PlanningGridOptions options;
  // Five templates, named Model0 to Model4: type 5 wraps to 5 % 5 = 0 and type 7 to 7 % 5 = 2.
  options.models = std::vector<ModelShape>(5);
  options.records = {Building(5, 1, 1), Building(7, 2, 2)};
  PlanningGridScene scene(options);

  ASSERT_NE(ModelOn(scene, 1, 1), nullptr);
  EXPECT_EQ(ModelOn(scene, 1, 1)->name(), "Model0");
  EXPECT_EQ(ModelOn(scene, 2, 2)->name(), "Model2");
}

TEST(GridManager, RecordWithoutModelTemplateGetsNothing) {
  PlanningGridOptions options;
  // The options hold one default shape, so the list must be emptied to get a catalogue without
  // templates.
  options.models = {};
  options.records = {Building(0, 1, 1)};
  PlanningGridScene scene(options);
  EXPECT_TRUE(scene.Models().empty());
}

TEST(GridManager, ModelWithoutRendererStaysUnscaledAtTheOriginWithoutMarker) {
  PlanningGridOptions options;
  ModelShape bare;
  // Such a template gets no mesh, drawer or collider, so there is no size to scale by.
  bare.withRenderer = false;
  options.models = {bare};
  options.records = {Building(0, 2, 3)};
  PlanningGridScene scene(options);

  ASSERT_EQ(scene.Models().size(), 1u);
  const Entity* model = scene.Models().front();
  EXPECT_EQ(model->transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(model->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(MarkerOf(*model), nullptr);
  // It cannot be found for removal either.
  scene.gridManager->DestroyBuilding(2, 3);
  scene.Step();
  EXPECT_EQ(scene.Models().size(), 1u);
}

TEST(GridManager, SetUpReloadsTheCityFromTheSaveFile) {
  PlanningGridOptions options;
  options.records = {Building(0, 1, 1)};
  PlanningGridScene scene(options);
  // The list now holds the file's records, new objects with the same content.
  ASSERT_EQ(scene.data->placedBuildings.size(), 1u);
  // The scene first put this very pointer into the list, so a different one proves that the list
  // was rebuilt from the file.
  EXPECT_NE(scene.data->placedBuildings[0], options.records[0]);
  EXPECT_EQ(scene.data->placedBuildings[0]->gridX, 1);
}

TEST(GridManager, DestroyBuildingRemovesOnlyTheModelOfThatCell) {
  PlanningGridOptions options;
  options.records = {Building(0, 1, 1), Building(0, 2, 2)};
  PlanningGridScene scene(options);

  scene.gridManager->DestroyBuilding(2, 2);
  scene.gridManager->DestroyBuilding(3, 3);  // nothing stands there
  scene.Step();

  ASSERT_EQ(scene.Models().size(), 1u);
  EXPECT_NE(ModelOn(scene, 1, 1), nullptr);
  EXPECT_EQ(ModelOn(scene, 2, 2), nullptr);
  // The cells under the grid parent are no models and stay.
  EXPECT_NE(scene.selector->CellAt(2, 2), nullptr);
  // Cells and models are children of the same parent, so a removal that went by position alone
  // could take the cell too.
  EXPECT_FALSE(scene.selector->CellAt(2, 2)->entity().destroyed());
}

TEST(GridManager, TwoDemolitionsOfOneCellInAFrameRemoveTwoModels) {
  PlanningGridOptions options;
  options.records = {Building(0, 1, 1), Building(0, 1, 1), Building(0, 2, 2)};
  // The duplicates must stay in memory, because loading the city would drop one of the two records
  // on cell (1, 1).
  options.recordsInMemoryOnly = true;
  PlanningGridScene scene(options);
  ASSERT_EQ(scene.Models().size(), 3u);

  scene.gridManager->DestroyBuilding(1, 1);
  // No frame passes between the calls, so this one must pass over the model the first call took.
  // Picking the same model twice would leave two standing instead of one.
  scene.gridManager->DestroyBuilding(1, 1);
  scene.Step();

  ASSERT_EQ(scene.Models().size(), 1u);
  EXPECT_NE(ModelOn(scene, 2, 2), nullptr);
}

TEST(GridManager, SecondManagerRemovesItself) {
  PlanningGridScene scene;
  Entity& extra = scene.world().Create("ExtraGridManager");
  extra.Add<GridManager>();
  // Checked without a step: the duplicate has to give way as soon as it is added, and the first
  // manager stays the instance.
  EXPECT_TRUE(extra.destroyed());
  EXPECT_EQ(GridManager::Instance(), scene.gridManager);
}

}  // namespace
}  // namespace sky
