/*
 * Follows the planning grid from building its cells to picking one with a tap. Highlighting lights
 * the free cells whose neighbours satisfy the chosen type's rule, while selection is a separate
 * switch; a tap picks a cell only if selection is on and the cell is lit and still free. A pick
 * writes the coordinates into the shared planning data, clears the lights, ends the selection and
 * opens the parameters window. Tests that pick therefore store the type, light the grid and enable
 * selection before tapping.
 */
#include "planning/grid_cell_selector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "planning/cell_controller.h"
#include "planning/planning_grid_scene.h"
#include "platform/core/log.h"
#include "platform/input/pointer_input.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

using testing::Building;
using testing::PlanningGridOptions;
using testing::PlanningGridScene;
using testing::TypeColor;

// Cells are recognised by their name prefix; rfind from position 0 can match only at the start of
// the name. Objects already marked destroyed may still be in the world's list, so they are
// skipped, or a rebuilt grid could count its old cells too.
int CountCellObjects(const World& world) {
  int n = 0;
  for (const auto& o : world.objects())
    if (!o->destroyed() && o->name().rfind("Cell_", 0) == 0) ++n;
  return n;
}

bool IsLit(const std::vector<glm::ivec2>& lit, int x, int y) {
  return std::find(lit.begin(), lit.end(), glm::ivec2(x, y)) != lit.end();
}

// ---------------------------------------------------------------------------------------------
// The neighbour rule, seen through the lighting pass on a 4 × 4 grid (stage 0).

struct Placed {
  // The position may lie outside the grid and the type may be negative; some cases rely on both.
  int32_t type, x, z;
};

// The city is listed in record order, which matters when two records share a cell. The type is the
// one about to be built, and lit is the expected answer for that single cell.
struct NeighbourCase {
  const char* name;
  std::vector<Placed> city;
  int32_t type;
  glm::ivec2 cell;
  bool lit;
};

// gtest finds this overload through the argument's namespace and prints the case name in its
// messages instead of the struct's raw bytes.
void PrintTo(const NeighbourCase& c, std::ostream* os) {
  *os << c.name;
}

class NeighbourRule : public ::testing::TestWithParam<NeighbourCase> {};

TEST_P(NeighbourRule, DecidesWhetherTheCellLights) {
  const NeighbourCase& c = GetParam();
  PlanningGridOptions options;
  // The records go in before the scene is built and keep the order of the table.
  for (const Placed& p : c.city) options.records.push_back(Building(p.type, p.x, p.z));
  PlanningGridScene scene(options);
  // The coordinates in the table assume a side of 4: x = 4 is the first column past the high edge.
  ASSERT_EQ(scene.selector->gridSize, 4);

  scene.selector->HighlightAvailableCells(c.type);

  EXPECT_EQ(IsLit(scene.LitCells(), c.cell.x, c.cell.y), c.lit);
}

// A free cell lights for type n when its neighbours, diagonals included, show every lower type
// from 0 to n - 1. Type 0 needs nothing, and type 2 needs a 0 and a 1, so three zeros are not
// enough. Types equal to or above n add nothing. A cell has at most eight neighbours, which can
// satisfy type 8 at best, so type 9 can't light even with types 0 to 7 all around.
const NeighbourCase kNeighbourCases[] = {
    {"EmptyCityTypeZeroCorner", {}, 0, {0, 0}, true},
    {"EmptyCityTypeOneNowhere", {}, 1, {1, 1}, false},
    {"TypeOneBesideTypeZero", {{0, 1, 0}}, 1, {0, 0}, true},
    {"DiagonalCountsLikeOrthogonal", {{0, 1, 1}}, 1, {0, 0}, true},
    {"TwoCellsAwayIsNoNeighbour", {{0, 2, 0}}, 1, {0, 0}, false},
    {"OccupiedCellNeverLights", {{0, 1, 1}, {0, 0, 0}}, 1, {0, 0}, false},
    {"HigherTypeNeighbourDoesNotCount", {{2, 1, 0}}, 1, {0, 0}, false},
    {"NegativeTypeNeighbourDoesNotCount", {{-1, 1, 0}}, 1, {0, 0}, false},
    {"TypeTwoBesideTwoZerosAndAThree", {{0, 0, 1}, {0, 2, 1}, {3, 1, 2}}, 2, {1, 1}, false},
    {"TypeTwoBesideAZeroAndAOne", {{0, 0, 1}, {1, 2, 2}}, 2, {1, 1}, true},
    {"SeveralOfOneTypeCountOnce", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 2, {1, 1}, false},
    // Only the first record standing on a neighbour cell is looked at.
    {"FirstRecordOnACellDecides", {{3, 1, 0}, {0, 1, 0}}, 1, {0, 0}, false},
    // A corner has three neighbours, an edge cell five, an inner cell eight: each can meet a rule that
    // needs all of them.
    {"CornerUsesItsThreeNeighbours", {{0, 1, 0}, {1, 0, 1}, {2, 1, 1}}, 3, {0, 0}, true},
    {"EdgeUsesItsFiveNeighbours", {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {4, 0, 2}}, 5, {0, 1}, true},
    {"InnerUsesItsEightNeighbours",
     {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 1}, {4, 2, 1}, {5, 0, 2}, {6, 1, 2}, {7, 2, 2}},
     8,
     {1, 1},
     true},
    {"TypeNineNeverLights",
     {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 0, 1}, {4, 2, 1}, {5, 0, 2}, {6, 1, 2}, {7, 2, 2}},
     9,
     {1, 1},
     false},
    // Records outside the grid stand on no cell of it and are never counted across the edge.
    {"NoNeighbourAcrossTheLowEdge", {{0, -1, 0}}, 1, {0, 0}, false},
    {"NoNeighbourAcrossTheHighEdge", {{0, 4, 3}}, 1, {3, 3}, false},
};

// The case names become part of the test names, so each must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(GridCellSelector, NeighbourRule, ::testing::ValuesIn(kNeighbourCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------

TEST(GridCellSelector, BuildsTheStageGridWithCellsNamedXFirst) {
  PlanningGridOptions options;
  options.stage = 2;
  options.cellSpacing = 2.0f;
  PlanningGridScene scene(options);

  // The side is the stage plus 4, so stage 2 gives 6 cells a side and 36 in all.
  ASSERT_EQ(scene.selector->gridSize, 6);
  EXPECT_EQ(CountCellObjects(scene.world()), 36);
  Entity* cell = scene.world().FindByName(SceneNames::Cell(3, 0));
  ASSERT_NE(cell, nullptr);
  const CellController* controller = cell->Get<CellController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->x, 3);
  EXPECT_EQ(controller->y, 0);
  // Looking a cell up by name and by coordinates must lead to the same object. With (3, 0),
  // swapped axes in either lookup would show.
  EXPECT_EQ(&cell->transform(), &scene.selector->CellAt(3, 0)->transform());
  EXPECT_EQ(cell->transform().parent(), scene.gridParent);
  EXPECT_EQ(cell->transform().localPosition(), glm::vec3(6.0f, 0.0f, 0.0f));
  EXPECT_EQ(scene.world().FindByName(SceneNames::Cell(0, 3))->transform().localPosition(),
            glm::vec3(0.0f, 0.0f, 6.0f));
  // The first coordinate runs along x and the second along z, each times the spacing of 2: 3 × 2 =
  // 6 and 5 × 2 = 10.
  EXPECT_EQ(scene.selector->GetCellPosition(3, 5), glm::vec3(6.0f, 0.0f, 10.0f));
  EXPECT_FALSE(scene.selector->selectionActive);
  EXPECT_TRUE(scene.LitCells().empty());
}

TEST(GridCellSelector, MeasuresTheCellTemplate) {
  PlanningGridScene scene;
  const Bounds& b = scene.selector->CellBounds();
  EXPECT_NEAR(b.center.y, -0.1f, 1e-6f);
  EXPECT_NEAR(b.extents.x, 0.45f, 1e-6f);
  // The ground is the underside of the template's box: 0.1 below its centre at -0.1.
  EXPECT_NEAR(scene.selector->GetCellGroundY(), -0.2f, 1e-6f);
  // The size is the full width, twice the half extent: 2 × 0.45 = 0.9.
  EXPECT_NEAR(scene.selector->GetCellSizeXZ(), 0.9f, 1e-6f);
}

TEST(GridCellSelector, LightsAllowedCellsInTheTypeColour) {
  PlanningGridOptions options;
  options.records = {Building(0, 0, 0)};
  PlanningGridScene scene(options);

  scene.selector->HighlightAvailableCells(1);

  const std::vector<glm::ivec2> lit = scene.LitCells();
  // The comparison depends on order: LitCells lists by x first, then by y. The corner cell itself
  // is built on, which leaves its three neighbours.
  EXPECT_EQ(lit, (std::vector<glm::ivec2>{{0, 1}, {1, 0}, {1, 1}}));
  for (const glm::ivec2& c : lit) {
    const MeshDrawer* frame = scene.selector->CellAt(c.x, c.y)->frameMesh.get();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->entity().active());
    EXPECT_EQ(frame->color(), TypeColor(1));
  }
  EXPECT_FALSE(scene.selector->CellAt(2, 2)->frameMesh->entity().active());
  // The lighting pass leaves the selection as it was.
  EXPECT_FALSE(scene.selector->selectionActive);

  // Another type relights the grid: the free cells of type 0 everywhere, the built one not.
  scene.selector->HighlightAvailableCells(0);
  // All 16 cells but the built one, including cells far from any building, as type 0 needs no
  // neighbour.
  EXPECT_EQ(scene.LitCells().size(), 15u);
  EXPECT_EQ(scene.selector->CellAt(3, 3)->frameMesh->color(), TypeColor(0));
  // The template's own frame never lights.
  EXPECT_FALSE(scene.cellTemplate->frameMesh->entity().active());
}

TEST(GridCellSelector, TypeWithoutFrameColourLightsNothing) {
  PlanningGridScene scene;
  // Some cells are lit first, so that the empty lists below show that a type without a colour also
  // clears what an earlier type had lit.
  scene.selector->HighlightAvailableCells(0);
  ASSERT_FALSE(scene.LitCells().empty());
  // Created only now, so the capture holds just the errors of the two calls below, one for each.
  LogCapture log;

  // The colour count is the first index past the last colour.
  scene.selector->HighlightAvailableCells(PlanningGridScene::kColourCount);
  EXPECT_TRUE(scene.LitCells().empty());
  scene.selector->HighlightAvailableCells(-1);
  EXPECT_TRUE(scene.LitCells().empty());
  EXPECT_EQ(log.ErrorCount(), 2);
}

TEST(GridCellSelector, SwitchingSelectionOffClearsTheHighlights) {
  PlanningGridScene scene;
  scene.selector->HighlightAvailableCells(0);
  scene.selector->EnableSelection(true);
  EXPECT_TRUE(scene.selector->selectionActive);
  // Enabling the selection leaves the lights as they are; only switching it off clears them.
  EXPECT_EQ(scene.LitCells().size(), 16u);

  scene.selector->EnableSelection(false);
  EXPECT_FALSE(scene.selector->selectionActive);
  EXPECT_TRUE(scene.LitCells().empty());
}

// ---------------------------------------------------------------------------------------------
// Picking a cell through the camera and the physics ray cast.

class CellPick : public ::testing::Test {
 protected:
  // Puts the scene in the state in which a tap can pick. The coordinates are set to -7, which no
  // cell has, so that a pick of any cell, even (0, 0), can be told from no pick.
  void ChooseType(int32_t type) {
    scene.data->selectedBuildingTypeIndex = type;
    scene.selector->HighlightAvailableCells(type);
    scene.selector->EnableSelection(true);
    scene.data->selectedGridX = -7;
    scene.data->selectedGridY = -7;
  }
  bool Picked() const { return scene.data->selectedGridX != -7 || scene.data->selectedGridY != -7; }

  PlanningGridScene scene;
};

TEST_F(CellPick, TapOnALitCellPicksItAndOpensTheParameters) {
  ChooseType(0);
  ASSERT_FALSE(scene.params->isOpen());

  // The two coordinates differ, so a pick with x and y swapped would fail.
  scene.TapCell(3, 1);

  EXPECT_EQ(scene.data->selectedGridX, 3);
  EXPECT_EQ(scene.data->selectedGridY, 1);
  // The pick itself ends the selection and puts out the lights; the test makes no call for either.
  EXPECT_FALSE(scene.selector->selectionActive);
  EXPECT_TRUE(scene.LitCells().empty());
  EXPECT_TRUE(scene.params->isOpen());
  EXPECT_EQ(scene.params->buildingTypeIndex, 0);
}

TEST(GridCellSelector, TakesTheMainCameraEvenIfItWakesLater) {
  PlanningGridOptions options;
  // The camera is created after the grid, so the selector can't find it while the grid is being
  // built and has to take it up later.
  options.cameraAfterGrid = true;
  PlanningGridScene scene(options);
  ASSERT_EQ(scene.selector->mainCamera.get(), scene.camera);
  // The framed camera sits 10 units from the grid's centre at 55 degrees up, and 10 × sin 55° is
  // 8.1915.
  EXPECT_NEAR(scene.camera->transform().position().y, 8.1915f, 1e-3f);  // framed

  scene.data->selectedBuildingTypeIndex = 0;
  scene.selector->HighlightAvailableCells(0);
  scene.selector->EnableSelection(true);
  scene.TapCell(2, 3);
  EXPECT_EQ(scene.data->selectedGridX, 2);
  EXPECT_EQ(scene.data->selectedGridY, 3);
}

TEST_F(CellPick, AfterAPickFurtherTapsPickNothing) {
  ChooseType(0);
  scene.TapCell(3, 1);
  // The first pick overwrote the markers, so they are set again before the second tap.
  scene.data->selectedGridX = -7;
  scene.data->selectedGridY = -7;

  scene.TapCell(0, 2);

  EXPECT_FALSE(Picked());
}

TEST_F(CellPick, TapOnAnUnlitCellIsIgnoredAndTheSelectionStays) {
  ChooseType(1);  // nothing built: no cell is allowed
  ASSERT_TRUE(scene.LitCells().empty());

  scene.TapCell(0, 0);

  EXPECT_FALSE(Picked());
  // An ignored tap must not end the selection, or a miss would force the player to choose the type
  // again.
  EXPECT_TRUE(scene.selector->selectionActive);
  EXPECT_FALSE(scene.params->isOpen());
}

TEST_F(CellPick, TapThatBeginsOverTheUIPicksNothing) {
  ChooseType(0);
  scene.blockingPanel->SetActive(true);

  scene.TapCell(2, 2);
  EXPECT_FALSE(Picked());
  // The lights must outlast the blocked tap, because the second tap below relies on them.
  EXPECT_EQ(scene.LitCells().size(), 16u);

  // The same tap with the panel gone picks the cell: the tap itself was on target.
  scene.blockingPanel->SetActive(false);
  scene.TapCell(2, 2);
  EXPECT_EQ(scene.data->selectedGridX, 2);
  EXPECT_EQ(scene.data->selectedGridY, 2);
}

TEST_F(CellPick, TapWhileSelectionIsOffPicksNothingAndKeepsTheLights) {
  // The cells are lit but the selection is never enabled, which shows that light alone doesn't
  // make a cell pickable.
  scene.selector->HighlightAvailableCells(0);
  scene.data->selectedGridX = -7;
  scene.data->selectedGridY = -7;

  scene.TapCell(1, 1);

  EXPECT_FALSE(Picked());
  EXPECT_EQ(scene.LitCells().size(), 16u);
}

TEST_F(CellPick, LitCellThatIsTakenMeanwhileIsIgnored) {
  ChooseType(0);
  // The record is added behind the selector's back, after the lighting pass, so cell (1, 2) is
  // still lit although it is taken. The tap therefore has to check the placed buildings again and
  // not trust the light.
  scene.data->placedBuildings.push_back(Building(0, 1, 2));

  scene.TapCell(1, 2);
  EXPECT_FALSE(Picked());
  EXPECT_TRUE(scene.selector->selectionActive);

  // The refused tap left the selection on, so a free cell can be picked without choosing the type
  // again.
  scene.TapCell(2, 1);
  EXPECT_EQ(scene.data->selectedGridX, 2);
}

TEST_F(CellPick, OnlyThePressPicks) {
  ChooseType(0);
  // A press that began elsewhere (on the water) and is then dragged onto a cell picks nothing.
  InputOf(scene.world()).Press({5.0f, 5.0f});
  scene.Step();
  InputOf(scene.world()).Move(scene.ScreenOfCell(1, 1));
  // The pointer is held over a lit cell for several frames and then released there; neither the
  // holding nor the release may count as a press.
  scene.Step(3);
  InputOf(scene.world()).Release();
  scene.Step();
  EXPECT_FALSE(Picked());
}

// ---------------------------------------------------------------------------------------------

TEST(GridCellSelector, RebuildReplacesEveryCellAndKeepsTheSelection) {
  PlanningGridScene scene;
  scene.data->selectedBuildingTypeIndex = 0;
  scene.selector->HighlightAvailableCells(0);
  scene.selector->EnableSelection(true);
  // Kept only to compare addresses. The rebuild destroys this cell, so the pointer must not be
  // followed afterwards.
  const CellController* old = scene.selector->CellAt(0, 0);

  scene.selector->UpdateGridSize(5);
  scene.Step();

  EXPECT_EQ(scene.selector->gridSize, 5);
  // 5 × 5 new cells, with none of the 16 old ones left among them.
  EXPECT_EQ(CountCellObjects(scene.world()), 25);
  EXPECT_NE(scene.selector->CellAt(0, 0), old);
  ASSERT_NE(scene.world().FindByName(SceneNames::Cell(4, 4)), nullptr);
  // The selection switch survives the rebuild, but the new cells start unlit, so the tap below has
  // nothing to pick.
  EXPECT_TRUE(scene.selector->selectionActive);
  EXPECT_TRUE(scene.LitCells().empty());

  // Nothing can be picked until a type is chosen anew.
  scene.data->selectedGridX = -7;
  scene.TapCell(4, 4);
  EXPECT_EQ(scene.data->selectedGridX, -7);
  // Lighting the grid again is enough here, because the selection is still on.
  scene.selector->HighlightAvailableCells(0);
  scene.TapCell(4, 4);
  EXPECT_EQ(scene.data->selectedGridX, 4);
}

TEST(GridCellSelector, RebuildToANonPositiveSizeLeavesNoCells) {
  PlanningGridScene scene;
  // A negative size gives an empty grid. Highlighting must then find nothing to light, and CellAt
  // must return null even for (0, 0).
  scene.selector->UpdateGridSize(-3);
  scene.Step();
  EXPECT_EQ(CountCellObjects(scene.world()), 0);
  scene.selector->HighlightAvailableCells(0);
  EXPECT_TRUE(scene.LitCells().empty());
  EXPECT_EQ(scene.selector->CellAt(0, 0), nullptr);
}

}  // namespace
}  // namespace sky
