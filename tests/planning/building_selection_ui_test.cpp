/*
 * Drives the building type buttons inside a full planning scene. A click stores the chosen type's
 * index in the shared planning data, lights the grid cells that type may take and recolours the
 * button; a second click on the same button undoes all three. The tests then read the result back
 * from the data, the grid and the button colours. An index of -1 means that no type is chosen.
 */
#include "planning/building_selection_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "planning/planning_ui_test_scene.h"
#include "platform/ui/ui_builder.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

using testing::PlanningUiTestScene;

// Passing -1 matches no button, so the loop then expects every one of them to show its own colour.
void ExpectOwnColorsExcept(const PlanningUiTestScene& scene, int selected) {
  for (int i = 0; i < PlanningUiTestScene::kTypeButtons; ++i) {
    SCOPED_TRACE(i);
    const Color expected =
        i == selected ? scene.selection->selectedColor : PlanningUiTestScene::ButtonColor(i);
    EXPECT_EQ(scene.typeButtons[static_cast<size_t>(i)]->color(), expected);
  }
}

TEST(BuildingSelectionUI, StartsWithNothingChosenAndTheStagesTypesShown) {
  PlanningUiTestScene scene;
  EXPECT_EQ(scene.data->selectedBuildingTypeIndex, -1);
  EXPECT_EQ(scene.selection->selectedColor, (Color{0.0f, 1.0f, 0.0f, 1.0f}));
  // The loop below indexes this vector, so a wrong size has to stop the test here.
  ASSERT_EQ(scene.selection->originalButtonColors.size(), 9u);
  for (int i = 0; i < PlanningUiTestScene::kTypeButtons; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(scene.selection->originalButtonColors[static_cast<size_t>(i)],
              PlanningUiTestScene::ButtonColor(i));
    // Stage 0 offers two types.
    EXPECT_EQ(scene.typeButtons[static_cast<size_t>(i)]->entity().active(), i < 2);
  }
}

TEST(BuildingSelectionUI, EveryButtonCarriesItsTypeNumberCountedFromOne) {
  PlanningUiTestScene scene;
  for (int i = 0; i < PlanningUiTestScene::kTypeButtons; ++i) {
    // Button indices count from zero and captions from one: button 0 reads "1".
    const std::string name = UiBuilder::CaptionName(SceneNames::BuildingButton(i));
    const Entity* caption = scene.world().FindByName(name);
    ASSERT_NE(caption, nullptr) << name;
    EXPECT_EQ(caption->Get<UIText>()->text(), std::to_string(i + 1));
  }
}

TEST(BuildingSelectionUI, ANewChoiceEveryTimeTheSceneLoads) {
  PlanningUiTestScene scene;
  scene.typeButtons[1]->Click();
  // Without a choice made before the reload, the -1 after it would prove nothing.
  ASSERT_EQ(scene.data->selectedBuildingTypeIndex, 1);
  scene.Reload();
  EXPECT_EQ(scene.data->selectedBuildingTypeIndex, -1);
  EXPECT_FALSE(scene.grid->selectionActive);
}

TEST(BuildingSelectionUI, ClickChoosesLightsAndColoursAndASecondClickDropsTheChoice) {
  PlanningUiTestScene scene;
  scene.typeButtons[0]->Click();
  EXPECT_EQ(scene.data->selectedBuildingTypeIndex, 0);
  EXPECT_TRUE(scene.grid->selectionActive);
  EXPECT_EQ(scene.LitCells(), 16);  // an empty 4 x 4 city takes type 0 anywhere
  ExpectOwnColorsExcept(scene, 0);

  // Another type relights the grid for it: type 1 needs a type-0 neighbour, and there is none.
  scene.typeButtons[1]->Click();
  EXPECT_EQ(scene.data->selectedBuildingTypeIndex, 1);
  EXPECT_TRUE(scene.grid->selectionActive);
  EXPECT_EQ(scene.LitCells(), 0);
  ExpectOwnColorsExcept(scene, 1);

  // Button 1 is the current choice, so this click drops it instead of choosing again.
  scene.typeButtons[1]->Click();
  EXPECT_EQ(scene.data->selectedBuildingTypeIndex, -1);
  EXPECT_FALSE(scene.grid->selectionActive);
  EXPECT_EQ(scene.LitCells(), 0);
  ExpectOwnColorsExcept(scene, -1);
}

TEST(BuildingSelectionUI, SecondClickUnlightsTheGrid) {
  PlanningUiTestScene scene;
  scene.AddBuilding(0, 0, 0, 10, 100, 100);
  scene.typeButtons[1]->Click();
  // The type 0 building stands in a corner, so type 1 may take just its three neighbours: (0, 1),
  // (1, 0) and (1, 1).
  EXPECT_EQ(scene.LitCells(), 3);
  EXPECT_TRUE(scene.CellLit(1, 1));
  scene.typeButtons[1]->Click();
  EXPECT_EQ(scene.LitCells(), 0);
  ExpectOwnColorsExcept(scene, -1);
}

TEST(BuildingSelectionUI, ChosenButtonStaysColouredWhileTheParametersWindowIsOpen) {
  PlanningUiTestScene scene;
  scene.ChooseAndPick(1, 0, 0);
  EXPECT_TRUE(scene.parametersWindow->active());
  ExpectOwnColorsExcept(scene, 1);
}

TEST(BuildingSelectionUI, StageAdvanceShowsTheNewTypeAtOnce) {
  PlanningUiTestScene scene;
  // The balance must be in place before the progression check looks at it, and the confirming
  // click comes last.
  scene.SetBalance(500);
  scene.progression->CheckProgression();
  scene.stageConfirm->Click();
  ASSERT_EQ(scene.progression->GetAvailableBuildings(), 3);
  EXPECT_TRUE(scene.typeButtons[2]->entity().active());
  EXPECT_FALSE(scene.typeButtons[3]->entity().active());
  // The button was hidden until now and kept its handler.
  scene.typeButtons[2]->Click();
  EXPECT_EQ(scene.data->selectedBuildingTypeIndex, 2);
}

TEST(BuildingSelectionUI, StoredStageShowsItsTypesOnTheNextLoad) {
  PlanningUiTestScene scene;
  // The scene was already built for stage 0, so the stored stage shows only after the reload.
  scene.prefs().SetInt("CurrentStage", 3);
  scene.Reload();
  int shown = 0;
  for (const UIButton* b : scene.typeButtons) shown += b->entity().active() ? 1 : 0;
  // Stage 3 offers 3 + 2 types, in step with the two of stage 0.
  EXPECT_EQ(shown, 5);
}

}  // namespace
}  // namespace sky
