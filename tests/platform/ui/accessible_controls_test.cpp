/*
 * Builds a small canvas scene, steps the world and reads back the list of controls kept for
 * whoever can't use the drawn UI. Each test changes entities first, steps, and only then reads the
 * ids, labels, rectangles or version, so the step is what brings a change into the list. The
 * fixture's helpers make the smallest element that can be pressed, and the tests then vary one
 * thing at a time: place, cover, state, name or owner.
 */
#include "platform/ui/accessible_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A 1080 x 1920 screen with one canvas at one pixel per unit; places are canvas units from the
// screen's centre.
class AccessibleControlsTest : public ::testing::Test {
 protected:
  AccessibleControlsTest() : controls(world.System<AccessibleControls>()) {
    canvas = &world.Create("Canvas").Add<Canvas>().transform();
    world.Step(kFrame);
  }

  // Without a parent the element hangs directly under the canvas. The UIImage lets it take the
  // pointer, which is how a plain Element can cover a button.
  Entity& Element(const std::string& name, glm::vec2 center, glm::vec2 size, Transform* parent = nullptr) {
    Entity& o = world.Create(name, parent ? parent : canvas);
    UIRect& r = o.Add<UIRect>();
    r.offsetFromAnchors = center;
    r.sizeBeyondAnchors = size;
    o.Add<UIImage>();
    return o;
  }
  // The caption becomes a UIText on a child entity; with an empty caption no child is made, and
  // the button has no text to take a label from.
  UIButton& Button(const std::string& name, glm::vec2 center, const std::string& caption = "") {
    Entity& o = Element(name, center, {200, 100});
    if (!caption.empty()) world.Create(name + "Label", &o.transform()).Add<UIText>(caption);
    return o.Add<UIButton>();
  }
  std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const AccessibleControl& c : controls.Current()) ids.push_back(c.id);
    return ids;
  }

  // Must stay declared before controls: members are initialised in declaration order, and the
  // constructor takes that reference out of world.
  World world;
  AccessibleControls& controls;
  Transform* canvas = nullptr;
};

TEST_F(AccessibleControlsTest, ControlsComeRowByRowFromTheTopAndLeftToRightInARow) {
  // Created out of order, so creation order can't pass for the expected one. Centres 800 and 780
  // differ by 20 units while a button is 100 high, so those two share a row and x alone decides:
  // -300 comes before 300.
  Button("LowRight", {300, -500});
  Button("TopRight", {300, 800});
  Button("TopLeftALittleLower", {-300, 780});  // the same row as TopRight
  Button("Middle", {0, 0});
  Button("LowLeft", {-300, -500});
  world.Step(kFrame);
  EXPECT_EQ(Ids(),
            std::vector<std::string>({"TopLeftALittleLower", "TopRight", "Middle", "LowLeft", "LowRight"}));
}

TEST_F(AccessibleControlsTest, OnlyWhatAPressWouldReachIsAControl) {
  Button("Covered", {0, 0});
  UIButton& off = Button("Dimmed", {0, 400});
  off.SetInteractable(false);
  Button("Hidden", {0, -400}).entity().SetActive(false);
  // Spans x -300 to 300 and y -150 to 150, so it hides all of Covered and stays clear of the other
  // buttons. Having an image but no control, it isn't listed itself.
  Element("Window", {0, 0}, {600, 300});  // drawn over Covered, takes the pointer
  Button("Open", {0, -700});
  world.Step(kFrame);
  EXPECT_EQ(Ids(), std::vector<std::string>({"Open"}));
}

TEST_F(AccessibleControlsTest, EachRoleHasItsNameItsPlaceAndItsAction) {
  UIButton& sign = Button("Close", {-300, 600}, "\u00D7");
  // Takes the place of the caption, whose lone sign would say nothing when read out.
  sign.accessibleName = "Close";
  int clicks = 0;
  sign.clicked.Connect([&clicks] { ++clicks; });
  Button("Build", {300, 600}, "Build\nnow");
  UISlider& slider = Element("Volume", {0, 0}, {600, 80}).Add<UISlider>();
  slider.accessibleName = "Music";
  slider.SetValue(0.5f);
  UIInputField& field = Element("Blocks", {0, -400}, {300, 100}).Add<UIInputField>();
  field.accessibleName = "Blocks";
  field.SetText("12");
  world.Step(kFrame);

  const std::vector<AccessibleControl>& list = controls.Current();
  // Stops the test on a wrong count, because the lines below index up to list[3].
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].label, "Close");
  EXPECT_EQ(list[1].label, "Build now") << "the caption's lines, as one";
  EXPECT_EQ(list[2].label, "Music 50%");
  EXPECT_EQ(list[2].role, AccessibleControl::Role::Slider);
  EXPECT_EQ(list[3].label, "Blocks 12");
  EXPECT_EQ(list[3].role, AccessibleControl::Role::TextField);
  // Screen centre plus the button's centre minus half its size: 540 - 300 - 100 = 140 and 960 +
  // 600 - 50 = 1510.
  EXPECT_EQ(list[0].rect.min, glm::vec2(540 - 300 - 100, 960 + 600 - 50));
  EXPECT_EQ(list[0].rect.size, glm::vec2(200, 100));

  list[0].activate();
  EXPECT_EQ(clicks, 1);
  // Two steps take 0.5 to 0.7, so one step is a tenth here.
  list[2].adjust(2);
  EXPECT_FLOAT_EQ(slider.value(), 0.7f);
  list[3].activate();
  EXPECT_TRUE(field.focused());
}

TEST_F(AccessibleControlsTest, TheVersionGrowsOnlyWhenWhatThePageShowsChanges) {
  UIButton& button = Button("Pause", {0, 0}, "II");
  world.Step(kFrame);
  // The starting number is not fixed by the test; later values are only compared with it.
  const int64_t first = controls.version();
  world.Step(kFrame);
  EXPECT_EQ(controls.version(), first) << "the same controls, the same version";
  button.accessibleName = "Pause";
  world.Step(kFrame);
  const int64_t renamed = controls.version();
  EXPECT_GT(renamed, first);
  button.entity().Get<UIRect>()->offsetFromAnchors.x += 0.2f;  // under a pixel
  world.Step(kFrame);
  EXPECT_EQ(controls.version(), renamed);
  // With the 0.2 from before, the button is now 40.2 pixels from where it was when renamed was
  // read.
  button.entity().Get<UIRect>()->offsetFromAnchors.x += 40.0f;
  world.Step(kFrame);
  EXPECT_GT(controls.version(), renamed);
}

TEST_F(AccessibleControlsTest, ASourceAddsItsControlsAfterTheUisWhileItsOwnerRuns) {
  Button("Pause", {0, 0});
  Entity& grid = world.Create("Grid");
  struct Owner : ComponentOf<Owner> {};
  Owner& owner = grid.Add<Owner>();
  // The callback appends to a list that already holds the UI's controls, which is why Pause stays
  // first.
  controls.AddSource(owner, [](std::vector<AccessibleControl>& out) {
    out.push_back(
        {"cell 1 2", "Cell 1, 2", AccessibleControl::Role::Cell, {{10, 10}, {50, 50}}, nullptr, nullptr});
  });
  world.Step(kFrame);
  EXPECT_EQ(Ids(), std::vector<std::string>({"Pause", "cell 1 2"}));
  grid.SetActive(false);
  world.Step(kFrame);
  EXPECT_EQ(Ids(), std::vector<std::string>({"Pause"}));
  grid.SetActive(true);
  world.Step(kFrame);
  EXPECT_EQ(Ids().size(), 2u) << "a source that stopped running speaks again once it runs";
  world.Destroy(grid);
  world.Step(kFrame);
  EXPECT_EQ(Ids(), std::vector<std::string>({"Pause"}));
}

}  // namespace
}  // namespace sky
