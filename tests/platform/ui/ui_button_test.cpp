/*
 * Drives a UIButton without pointer input: state setters and Click() are called directly, and the
 * outcome is read from image colours or from the fixture's click counter. The button tints an
 * image, its own or a linked one, while the image keeps the game's colour apart from the colour it
 * shows. Clicks reach the listeners only while the button is interactable, enabled and active.
 */
#include "platform/ui/ui_button.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/ui/ui_image.h"

namespace sky {
namespace {

const Color kGreen{0, 1, 0, 1};

class UIButtonTest : public ::testing::Test {
 protected:
  World world;
  int clicks = 0;
};

TEST_F(UIButtonTest, NotInteractableDimsTheShownColourAndKeepsTheGamesColour) {
  Entity& o = world.Create("Confirm");
  UIButton& button = o.Add<UIButton>();
  button.SetInteractable(false);
  UIImage& image = o.Add<UIImage>(kGreen);  // added after the state was set: still dimmed
  EXPECT_EQ(button.color(), kGreen);
  EXPECT_EQ(image.color(), kGreen);
  EXPECT_EQ(button.shownColor(), kGreen * button.disabledTint);
  EXPECT_EQ(image.shownColor(), kGreen * button.disabledTint);
  button.SetInteractable(true);
  EXPECT_EQ(image.shownColor(), kGreen);
  // A colour set on the image must also show in button.color(), so the two cannot drift apart.
  image.SetColor({0.5f, 0.5f, 0.5f, 1});
  EXPECT_EQ(button.color(), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(UIButtonTest, ALinkedImageElsewhereShowsTheState) {
  UIButton& button = world.Create("Button").Add<UIButton>();
  UIImage& frame = world.Create("Frame").Add<UIImage>(kGreen);
  button.SetTargetImage(&frame);
  button.SetInteractable(false);
  EXPECT_EQ(frame.shownColor(), kGreen * button.disabledTint);
  button.SetTargetImage(nullptr);  // the old target shows its own colour again
  EXPECT_EQ(frame.shownColor(), kGreen);
  EXPECT_EQ(button.color(), Color(1.0f)) << "no image of its own";
}

TEST_F(UIButtonTest, ClickRunsTheListenersOnlyOnAShownInteractableButton) {
  UIButton& button = world.Create("Button").Add<UIButton>();
  button.clicked.Connect([this] { ++clicks; });
  button.clicked.Connect([this] { clicks += 10; });
  button.Click();
  EXPECT_EQ(clicks, 11);
  // Each condition is restored before the next is broken, so every blocked click has exactly one
  // cause.
  button.SetInteractable(false);
  button.Click();
  button.SetInteractable(true);
  button.entity().SetActive(false);
  button.Click();
  button.entity().SetActive(true);
  button.SetEnabled(false);
  button.Click();
  EXPECT_EQ(clicks, 11);
  // Enabled again so that only the emptied list can keep the count at 11.
  button.SetEnabled(true);
  button.clicked.DisconnectAll();
  button.Click();
  EXPECT_EQ(clicks, 11);
}

TEST_F(UIButtonTest, ACopyTintsItsOwnImageAndKeepsTheListeners) {
  Entity& original = world.Create("Template");
  original.Add<UIImage>(kGreen);
  original.Add<UIButton>().clicked.Connect([this] { ++clicks; });
  Entity& copy = world.Copy(original);
  UIButton& copied = *copy.Get<UIButton>();
  // Were the target still the original's image, the tint below would land on the template.
  EXPECT_EQ(copied.targetImage(), copy.Get<UIImage>());
  copied.SetInteractable(false);
  EXPECT_EQ(original.Get<UIImage>()->shownColor(), kGreen);
  EXPECT_EQ(copy.Get<UIImage>()->shownColor(), kGreen * copied.disabledTint);
  copied.SetInteractable(true);
  copied.Click();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIButtonTest, AListenerMayClearTheListWhileItRuns) {
  UIButton& button = world.Create("Button").Add<UIButton>();
  button.clicked.Connect([&] {
    ++clicks;
    // Clears the list that holds the running listener, yet the second one still adds its 1: 0 + 1
    // + 1 = 2. The next click finds only the replacement: 2 + 100 = 102.
    button.clicked.DisconnectAll();
    button.clicked.Connect([&] { clicks += 100; });
  });
  button.clicked.Connect([&] { ++clicks; });
  button.Click();
  EXPECT_EQ(clicks, 2);  // the call ran the list as it stood
  button.Click();
  EXPECT_EQ(clicks, 102);
}

}  // namespace
}  // namespace sky
