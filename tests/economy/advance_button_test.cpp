/*
 * Checks that a click opens the confirmation window of whichever ProgressionManager is live at
 * that moment, even after a reload or when the manager came later than the button. The tests click
 * the UIButton and then read whether the window entity is active.
 */
#include "economy/advance_button.h"

#include <gtest/gtest.h>

#include "economy/economy_test_scene.h"
#include "economy/progression_manager.h"
#include "platform/ui/ui_button.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

using testing::EconomyTestScene;

TEST(AdvanceButton, ClickOpensTheStageWindowOfTheLiveManager) {
  EconomyTestScene scene;
  scene.SetBalance(700);
  // Exactly one handler, so one click is not handled twice.
  EXPECT_EQ(scene.advanceButton->clicked.connectionCount(), 1u);
  scene.advanceButton->Click();
  EXPECT_TRUE(scene.stageWindow->active());
  EXPECT_EQ(scene.progression->requiredCoins(), 500);

  // After a reload the same kind of button reaches the new scene's manager.
  scene.Reload();
  EXPECT_FALSE(scene.stageWindow->active());
  scene.advanceButton->Click();
  EXPECT_TRUE(scene.stageWindow->active());
}

TEST(AdvanceButton, FindsAManagerCreatedAfterIt) {
  EconomyTestScene scene({.withStageWindow = false});
  Entity& buttonObject = scene.world().Create(SceneNames::kAdvanceButton);
  UIButton& button = buttonObject.Add<UIButton>();
  buttonObject.Add<AdvanceButton>();
  scene.Step();
  button.Click();  // no manager yet: nothing happens

  Entity& panel = scene.world().Create(SceneNames::kStageWindow);
  ProgressionManager& m = scene.world().Create("ProgressionManager").Add<ProgressionManager>();
  m.confirmationPanel = Ref<Entity>(&panel);
  m.Init();
  // The panel must be closed after Init, so that only the click can account for it being open
  // below.
  EXPECT_FALSE(panel.active());
  button.Click();
  EXPECT_TRUE(panel.active());
}

TEST(AdvanceButton, WithoutAButtonOnItsObjectDoesNothing) {
  EconomyTestScene scene;
  Entity& o = scene.world().Create("Loose");
  o.Add<AdvanceButton>();
  // Getting through this frame is part of the test: the component finds no UIButton beside it.
  scene.Step();
  EXPECT_FALSE(scene.stageWindow->active());
}

}  // namespace
}  // namespace sky
