/*
 * Tests what a SpokenWindow announces when its window opens, when its texts change, and when it
 * sits on a button. The fixture builds a small dialog with two texts and three buttons, and the
 * tests read the last entry or the count of the Announcer's history after stepping the world.
 */
#include "platform/access/spoken_window.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/access/announcer.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class SpokenWindowTest : public ::testing::Test {
 protected:
  SpokenWindowTest() {
    Transform& canvas = world.Create("Canvas").Add<Canvas>().transform();
    window = &world.Create("Window", &canvas);
    window->Add<UIRect>();
    title = &Label("Title", window->transform(), "Building finished");
    figure = &Label("Quality", window->transform(), "Quality\n39%");
    confirm = &Button("Confirm", "Confirm");
    Button("Rebuild", "Rebuild (ad)").SetInteractable(false);
    // The caption is only a multiplication sign, so the accessible name is what the tests expect
    // to hear.
    Button("Close", "\u00D7").accessibleName = "Close";
    // Hidden before the SpokenWindow is added, so the step below finds a closed window and the
    // tests start with nothing said.
    window->SetActive(false);
    window->Add<SpokenWindow>();
    world.Step(kFrame);
  }

  UIText& Label(const std::string& name, Transform& parent, const std::string& text) {
    Entity& o = world.Create(name, &parent);
    o.Add<UIRect>();
    return o.Add<UIText>(text);
  }
  // The caption is a text on a child of the button, so the spoken name has to be found below the
  // button's own entity.
  UIButton& Button(const std::string& name, const std::string& caption) {
    Entity& o = world.Create(name, &window->transform());
    o.Add<UIRect>();
    Label(name + "Label", o.transform(), caption);
    return o.Add<UIButton>();
  }
  std::string Last() {
    const auto& history = world.System<Announcer>().history();
    return history.empty() ? std::string() : history.back();
  }

  World world;
  Entity* window = nullptr;
  UIText* title = nullptr;
  UIText* figure = nullptr;
  UIButton* confirm = nullptr;
};

TEST_F(SpokenWindowTest, OpeningSaysItsTextsThenItsButtonsAndChangesAreSaidAgain) {
  EXPECT_EQ(world.System<Announcer>().said(), 0) << "a closed window says nothing";
  window->SetActive(true);
  figure->SetText("Quality\n77%");  // filled in after it was shown, in the same frame
  world.Step(kFrame);
  world.Step(kFrame);
  // The line break inside a text is spoken as a space, and the value 39% from the constructor is
  // not heard because the text changed before the frame ended.
  EXPECT_EQ(Last(), "Building finished. Quality 77%. Buttons: Confirm, Close")
      << "a dimmed button is left out";
  // The count is compared because Last() would look the same if an equal text were said again.
  const int64_t said = world.System<Announcer>().said();
  world.Step(kFrame);
  EXPECT_EQ(world.System<Announcer>().said(), said) << "nothing new, nothing said";
  figure->SetText("Quality\n80%");
  world.Step(kFrame);
  EXPECT_EQ(Last(), "Building finished. Quality 80%. Buttons: Confirm, Close");
}

TEST_F(SpokenWindowTest, ACountdownWindowSpeaksOnceAndANoticeThatIsAButtonSaysItsText) {
  // With this off, the changed title below must stay unsaid; otherwise a countdown would be read
  // out at each tick.
  window->Get<SpokenWindow>()->followChanges = false;
  window->SetActive(true);
  world.Step(kFrame);
  const int64_t said = world.System<Announcer>().said();
  title->SetText("Reward in 4 s");
  world.Step(kFrame);
  EXPECT_EQ(world.System<Announcer>().said(), said);

  window->SetActive(false);
  Entity& line = world.Create("Reminder", window->transform().parent());
  // Here the button is on the window's own entity, so its label is spoken as plain text without a
  // "Buttons:" list.
  line.Add<UIRect>();
  line.Add<UIButton>();
  Label("ReminderLabel", line.transform(), "Your city lives only in this browser.\nTap to close.");
  line.Add<SpokenWindow>();
  world.Step(kFrame);
  world.Step(kFrame);
  EXPECT_EQ(Last(), "Your city lives only in this browser. Tap to close.");
}

}  // namespace
}  // namespace sky
