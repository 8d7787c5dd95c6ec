/*
 * Checks the plus and minus buttons that change the block count in the parameters window. A click
 * goes from the UI button through its adjuster to the window, whose count, population and price
 * texts show the result. The count may not fall below a floor that rises with the city.
 */
#include "planning/input_adjust_button.h"

#include <gtest/gtest.h>

#include "planning/planning_ui_test_scene.h"

namespace sky {
namespace {

using testing::PlanningUiTestScene;

TEST(InputAdjustButton, FindsItsButtonAndTheWindowWhenCreated) {
  PlanningUiTestScene scene;
  const InputAdjustButton* minus = scene.minusButton->entity().Get<InputAdjustButton>();
  ASSERT_NE(minus, nullptr);
  EXPECT_EQ(minus->targetType, TargetType::Blocks);
  EXPECT_EQ(minus->button.get(), scene.minusButton);
  EXPECT_EQ(minus->ui.get(), scene.parameters);
}

TEST(InputAdjustButton, StepsTheCountAndNeverBelowTheFloor) {
  PlanningUiTestScene scene;
  scene.ChooseAndPick(0, 0, 0);
  ASSERT_EQ(scene.blocksInput->text(), "8");
  scene.minusButton->Click();  // at the floor already
  EXPECT_EQ(scene.blocksInput->text(), "8");
  scene.plusButton->Click();
  EXPECT_EQ(scene.blocksInput->text(), "13");
  EXPECT_EQ(scene.populationText->text(), "130");
  EXPECT_EQ(scene.priceText->text(), "Price: 225");
  scene.plusButton->Click();
  scene.minusButton->Click();
  // Plus adds 5 and minus takes 1: 13 + 5 - 1 = 17.
  EXPECT_EQ(scene.blocksInput->text(), "17");
  EXPECT_EQ(scene.parameters->blocks, 17);
}

TEST(InputAdjustButton, MinusStopsAtARaisedFloor) {
  PlanningUiTestScene scene;
  for (int x = 0; x < 3; ++x) scene.AddBuilding(0, x, 0, 10, 100, 100);  // floor 12
  scene.ChooseAndPick(0, 3, 3);
  ASSERT_EQ(scene.blocksInput->text(), "12");
  scene.plusButton->Click();
  scene.minusButton->Click();
  EXPECT_EQ(scene.blocksInput->text(), "16");
  // From 16, four clicks reach the floor of 12 and the other six must change nothing; unchecked,
  // ten would end at 6.
  for (int i = 0; i < 10; ++i) scene.minusButton->Click();
  EXPECT_EQ(scene.blocksInput->text(), "12");
}

TEST(InputAdjustButton, WithoutAWindowItDoesNothing) {
  PlanningUiTestScene scene(PlanningUiTestScene::Options{.withParametersWindow = false});
  Entity& object = scene.world().Create("LooseButton");
  UIButton& button = object.Add<UIButton>();
  InputAdjustButton& adjust = object.Add<InputAdjustButton>();
  adjust.adjustValue = 5;
  // With no window in the scene the reference stays null, and the click below must cope with that.
  EXPECT_EQ(adjust.ui.get(), nullptr);
  button.Click();
  scene.Step();
  EXPECT_FALSE(scene.InConstructionScene());
}

}  // namespace
}  // namespace sky
