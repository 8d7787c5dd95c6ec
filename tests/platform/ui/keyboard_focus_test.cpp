/*
 * Presses keys on a grid of buttons and checks where the focus goes and what the keys do there. A
 * key is handed to KeyboardFocus and a frame is stepped; the focused control is then read back by
 * its id. Tab follows the order of the controls and arrows follow their places, while Enter and
 * Space act on the focused control or, without one, become the scene's own action, which a probe
 * counts frame by frame. The pointer, a hidden control or Clear() ends the focus.
 */
#include "platform/ui/keyboard_focus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/accessible_controls.h"
#include "platform/ui/back_navigation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Key = KeyboardFocus::Key;

// Reads in its per-frame step whether the keys' own action came this frame.
class PrimaryProbe : public ComponentOf<PrimaryProbe> {
 public:
  // Counts frames, not key presses: an action that stayed on for a second frame would raise seen
  // to 2.
  void OnFrame() override {
    if (world().System<KeyboardFocus>().primaryPressed()) ++seen;
  }
  int seen = 0;
};

// A grid of buttons, two rows of three, on a 1080 x 1920 screen at one pixel per unit:
//   A B C
//   D E F
class KeyboardFocusTest : public ::testing::Test {
 protected:
  KeyboardFocusTest() : focus(world.System<KeyboardFocus>()) {
    canvas = &world.Create("Canvas").Add<Canvas>().transform();
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    // Column is i % 3 - 1 and row is i < 3, so i = 4 puts E at (0, -300), right under B.
    for (int i = 0; i < 6; ++i)
      Button(names[i], {static_cast<float>(i % 3 - 1) * 300.0f, i < 3 ? 300.0f : -300.0f});
    probe = &world.Create("Probe").Add<PrimaryProbe>();
    world.Step(kFrame);
  }

  Entity& Element(const std::string& name, glm::vec2 center, glm::vec2 size) {
    Entity& o = world.Create(name, canvas);
    UIRect& r = o.Add<UIRect>();
    r.offsetFromAnchors = center;
    r.sizeBeyondAnchors = size;
    o.Add<UIImage>();
    return o;
  }
  UIButton& Button(const std::string& name, glm::vec2 center) {
    UIButton& b = Element(name, center, {200, 100}).Add<UIButton>();
    b.clicked.Connect([this, name] { ++clicks[name]; });
    return b;
  }
  // The step is part of the press, so the key's effect can be checked right after. A test that
  // wants to look in between calls focus.Press itself.
  void Press(Key key) {
    focus.Press(key);
    world.Step(kFrame);
  }
  std::string Focused() const { return focus.focusedId(); }

  World world;
  KeyboardFocus& focus;
  Transform* canvas = nullptr;
  PrimaryProbe* probe = nullptr;
  std::map<std::string, int> clicks;
};

TEST_F(KeyboardFocusTest, TabGoesThroughTheControlsInOrderRoundAndRound) {
  EXPECT_EQ(Focused(), "");
  // The seventh Tab passes the end and comes round to A.
  const char* order[] = {"A", "B", "C", "D", "E", "F", "A"};
  for (const char* name : order) {
    Press(Key::Tab);
    EXPECT_EQ(Focused(), name);
  }
  Press(Key::ShiftTab);
  EXPECT_EQ(Focused(), "F");
  focus.Clear();
  Press(Key::ShiftTab);
  EXPECT_EQ(Focused(), "F") << "Shift+Tab from nothing starts at the end";
}

TEST_F(KeyboardFocusTest, AnArrowGoesToTheNearestControlThatWay) {
  const struct {
    const char* from;
    Key key;
    const char* to;
  } cases[] = {
      {"A", Key::Right, "B"}, {"B", Key::Right, "C"}, {"C", Key::Right, "C"},  // nothing further: stays
      {"B", Key::Down, "E"},  {"E", Key::Left, "D"},  {"D", Key::Up, "A"},
      {"F", Key::Up, "C"},    {"E", Key::Up, "B"},    {"A", Key::Left, "A"},
  };
  for (const auto& c : cases) {
    // Each case sets its own start, so one wrong move doesn't upset the cases after it. Unlike
    // Tab, an arrow doesn't come round: Right from C stays on C.
    focus.Focus(c.from);
    ASSERT_EQ(Focused(), c.from);
    Press(c.key);
    EXPECT_EQ(Focused(), c.to) << c.from;
  }
  focus.Clear();
  Press(Key::Down);
  EXPECT_EQ(Focused(), "A") << "an arrow from nothing starts at the first";
}

TEST_F(KeyboardFocusTest, EnterAndSpaceActOnTheFocusedControlElseAreTheScenesOwnActionForOneFrame) {
  focus.Focus("E");
  Press(Key::Enter);
  // Both keys click E, and neither may also reach the scene as its own action.
  Press(Key::Space);
  EXPECT_EQ(clicks["E"], 2);
  EXPECT_EQ(probe->seen, 0);
  focus.Clear();
  // Sent without a step, to show that the action waits for the next frame.
  focus.Press(Key::Space);
  EXPECT_EQ(probe->seen, 0) << "seen by the frame that follows";
  world.Step(kFrame);
  EXPECT_EQ(probe->seen, 1);
  world.Step(kFrame);
  EXPECT_EQ(probe->seen, 1) << "one frame only";
  // A total over the whole test: the Enter and Space that clicked E are not in it.
  EXPECT_EQ(focus.primaryPresses(), 1);
}

TEST_F(KeyboardFocusTest, EscapeIsTheBackKey) {
  int backs = 0;
  Entity& scene = world.Create("Scene");
  struct Owner : ComponentOf<Owner> {};
  world.System<BackNavigation>().SetHandler(scene.Add<Owner>(), [&backs] { return ++backs > 0; });
  Press(Key::Escape);
  EXPECT_EQ(backs, 1);
}

TEST_F(KeyboardFocusTest, AGoneControlOrAPressOfThePointerTakesTheFocusAway) {
  focus.Focus("C");
  world.FindByName("C")->SetActive(false);
  world.Step(kFrame);
  EXPECT_EQ(Focused(), "");
  focus.Focus("C");
  EXPECT_EQ(Focused(), "") << "a control not shown cannot take the focus";
  focus.Focus("A");
  // Near the screen's lower left corner, clear of the grid, whose lowest buttons begin at y 610. A
  // press that hits no control still ends the focus.
  InputOf(world).Press({100, 100});
  world.Step(kFrame);
  EXPECT_EQ(Focused(), "");
}

TEST_F(KeyboardFocusTest, TheRingGoesRoundTheFocusedControlOverEverything) {
  Press(Key::Tab);
  const Entity* ring = world.FindByName("FocusRing");
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->activeInTree());
  // The bars are compared with the control's own rectangle. Half a pixel of overlap is allowed,
  // and the left bar has to be at least as tall as the control.
  const Rect a = world.FindByName("A")->Get<UIRect>()->ScreenRect();
  const Rect left = world.FindByName("FocusRingLeft")->Get<UIRect>()->ScreenRect();
  const Rect top = world.FindByName("FocusRingTop")->Get<UIRect>()->ScreenRect();
  EXPECT_LT(left.max().x, a.min.x + 0.5f) << "outside the control, not over it";
  EXPECT_GT(top.min.y, a.max().y - 0.5f);
  EXPECT_LE(left.min.y, a.min.y);
  EXPECT_GE(left.max().y, a.max().y);
  EXPECT_EQ(world.System<EventSystem>().RaycastAt(a.center()), world.FindByName("A"))
      << "the ring takes no tap";
  // The ring is hidden and not destroyed, so the pointer found above can still be read.
  focus.Clear();
  world.Step(kFrame);
  EXPECT_FALSE(ring->activeInTree());
}

TEST_F(KeyboardFocusTest, OnASliderLeftAndRightMoveItsValueAndInAFieldEnterEndsTheEdit) {
  UISlider& slider = Element("Volume", {0, -700}, {600, 80}).Add<UISlider>();
  slider.SetValue(0.5f);
  UIInputField& field = Element("Blocks", {0, 700}, {300, 100}).Add<UIInputField>();
  world.Step(kFrame);
  focus.Focus("Volume");
  Press(Key::Right);
  // One press moves the value by 0.1; two presses to the left then take 0.6 to 0.4, and the focus
  // stays on the slider.
  EXPECT_FLOAT_EQ(slider.value(), 0.6f);
  Press(Key::Left);
  Press(Key::Left);
  EXPECT_FLOAT_EQ(slider.value(), 0.4f);
  EXPECT_EQ(Focused(), "Volume");
  Press(Key::Up);
  EXPECT_NE(Focused(), "Volume") << "up and down still move the focus";

  focus.Focus("Blocks");
  // The first Enter starts the edit and the second one ends it. In between Space belongs to the
  // text, so the probe must still read 0.
  Press(Key::Enter);
  EXPECT_TRUE(field.focused());
  Press(Key::Space);
  EXPECT_EQ(probe->seen, 0) << "a space typed into the field is no action";
  Press(Key::Enter);
  EXPECT_FALSE(field.focused());
}

}  // namespace
}  // namespace sky
