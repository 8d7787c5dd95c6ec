/*
 * Drives pointer and typed input through a real world and checks which UI element receives it. A
 * test queues input on InputOf(world) and steps a frame; the event system then finds the topmost
 * element that takes the pointer and turns the press, hold and release into clicks, drags or
 * focus. Buttons made by the fixture count their clicks by name, which is what most tests compare.
 * Later tests also count hit tests and target lists, so that both the result and the work done for
 * it are held in place.
 */
#include "platform/ui/event_system.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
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

// Reads, in its per-frame step, how many clicks had happened by then.
class ClickProbe : public ComponentOf<ClickProbe> {
 public:
  explicit ClickProbe(const int* clicks) : clicks_(clicks) {}
  void OnFrame() override { seen = *clicks_; }
  // Starts at -1 so that a probe whose step never ran can't be taken for one that saw 0 clicks.
  int seen = -1;

 private:
  // Points at the test's own counter, which has to outlive the frames the probe runs in.
  const int* clicks_;
};

// A 1080 x 1920 screen with one canvas; positions are canvas units from the screen's centre, which
// are pixels here (scale 1) offset by (540, 960).
class EventSystemTest : public ::testing::Test {
 protected:
  EventSystemTest() : events(world.System<EventSystem>()) {
    canvas = &world.Create("Canvas").Add<Canvas>().transform();
    world.Step(kFrame);
  }

  static glm::vec2 Px(glm::vec2 canvasPoint) { return canvasPoint + glm::vec2(540, 960); }

  // Has no image, so on its own it takes no pointer; Panel adds one. Tests that need a slider,
  // field or label build on this bare form.
  Entity& Element(const std::string& name, glm::vec2 center, glm::vec2 size, Transform* parent = nullptr) {
    Entity& o = world.Create(name, parent ? parent : canvas);
    UIRect& r = o.Add<UIRect>();
    r.offsetFromAnchors = center;
    r.sizeBeyondAnchors = size;
    return o;
  }
  Entity& Panel(const std::string& name, glm::vec2 center, glm::vec2 size, Transform* parent = nullptr) {
    Entity& o = Element(name, center, size, parent);
    o.Add<UIImage>();
    return o;
  }
  // The listener holds its own copy of the name, so buttons made later under the same name add to
  // the same counter.
  UIButton& Button(const std::string& name, glm::vec2 center, Transform* parent = nullptr) {
    UIButton& b = Panel(name, center, {200, 100}, parent).Add<UIButton>();
    b.clicked.Connect([this, name] { ++clicks[name]; });
    return b;
  }

  // Steps a frame at once, so the press is handled before the next helper queues anything. Tests
  // of input within a single frame call InputOf directly instead.
  void Press(glm::vec2 at) {
    InputOf(world).Press(Px(at));
    world.Step(kFrame);
  }
  void MoveTo(glm::vec2 at) {
    InputOf(world).Move(Px(at));
    world.Step(kFrame);
  }
  void Release() {
    InputOf(world).Release();
    world.Step(kFrame);
  }
  void Tap(glm::vec2 at) {
    Press(at);
    Release();
  }
  bool OverUI(glm::vec2 at) {
    InputOf(world).Move(Px(at));
    world.Step(kFrame);
    return events.IsPointerOverUI();
  }

  // Declared before events, which the constructor binds to a system that this world owns.
  World world;
  EventSystem& events;
  Transform* canvas = nullptr;
  std::map<std::string, int> clicks;
};

TEST_F(EventSystemTest, AClickIsAPressAndAReleaseOnTheSameInteractableButton) {
  const glm::vec2 a(-300, 0), b(300, 0), away(0, 600);
  struct Case {
    const char* what;
    glm::vec2 press, release;
    bool interactable;
    int clicksA, clicksB;
  };
  const Case cases[] = {
      {"press and release on A", a, a, true, 1, 0},      {"press on A, release on B", a, b, true, 0, 0},
      {"press on B, release on A", b, a, true, 0, 0},    {"press on A, release away", a, away, true, 0, 0},
      {"press away, release on A", away, a, true, 0, 0}, {"A not interactable", a, a, false, 0, 0},
  };
  for (const Case& c : cases) {
    // The same two names come back in each case, so counts left from the case before would add up.
    clicks.clear();
    UIButton& buttonA = Button("A", a);
    Button("B", b);
    buttonA.SetInteractable(c.interactable);
    Press(c.press);
    MoveTo(c.release);
    Release();
    // Indexing the map adds a 0 for a name that was never clicked, so cases without a click need
    // no special check.
    EXPECT_EQ(clicks["A"], c.clicksA) << c.what;
    EXPECT_EQ(clicks["B"], c.clicksB) << c.what;
    // Both buttons go, and a frame passes, before the next case puts new ones in the same places;
    // otherwise the old pair would still be there to share the taps.
    world.Destroy(buttonA.entity());
    world.Destroy(*world.FindByName("B"));
    world.Step(kFrame);
  }
}

TEST_F(EventSystemTest, APressThatLeavesAndComesBackStillClicks) {
  Button("A", {0, 0});
  Press({0, 0});
  // Far above the button, whose half height is 50. The way back ends at (50, 10), inside it but
  // not where the press began: only the element counts, not the point.
  MoveTo({0, 500});
  MoveTo({50, 10});
  Release();
  EXPECT_EQ(clicks["A"], 1);
}

TEST_F(EventSystemTest, ATapWithinOneFrameClicks) {
  Button("A", {0, 0});
  // Both events are queued before one step, so a system that looked only at the pointer's state at
  // the frame's end would miss the tap.
  InputOf(world).Press(Px({0, 0}));
  InputOf(world).Release();
  world.Step(kFrame);
  EXPECT_EQ(clicks["A"], 1);
}

TEST_F(EventSystemTest, AButtonThatStopsBeingInteractableDuringThePressDoesNotClick) {
  UIButton& a = Button("A", {0, 0});
  Press({0, 0});
  EXPECT_TRUE(a.pressed());
  // Turned off between press and release. The release must give no click and must still clear the
  // pressed state.
  a.SetInteractable(false);
  Release();
  EXPECT_EQ(clicks["A"], 0);
  EXPECT_FALSE(a.pressed());
}

TEST_F(EventSystemTest, ListenersRunAtTheInputStepBeforeThePerFrameSteps) {
  Button("A", {0, 0});
  int count = 0;
  world.FindByName("A")->Get<UIButton>()->clicked.Connect([&count] { ++count; });
  ClickProbe& probe = world.Create("Probe").Add<ClickProbe>(&count);
  // The press frame leaves the probe at 0. On release the listener must run ahead of OnFrame in
  // the same step, or the probe would read 0 again.
  Press({0, 0});
  EXPECT_EQ(probe.seen, 0);
  Release();
  EXPECT_EQ(probe.seen, 1);  // the release frame's own step already sees the click
}

TEST_F(EventSystemTest, APressOnAButtonsIconPressesTheButton) {
  UIButton& a = Button("A", {0, 0});
  // The icon has an image of its own and lies over the button's middle, x -25 to 25, so the first
  // tap hits the icon and has to be passed up to its parent. The tap at x 80 misses the icon and
  // goes through the label, which takes no pointer.
  Panel("Icon", {0, 0}, {50, 50}, &a.transform());
  Element("Label", {0, 0}, {200, 100}, &a.transform()).Add<UIText>("OK");
  Tap({0, 0});
  Tap({80, 0});
  EXPECT_EQ(clicks["A"], 2);
}

TEST_F(EventSystemTest, PointerIsOverShownButtonsAndPanelsOnly) {
  Button("Button", {-300, 600});
  Panel("Panel", {300, 600}, {200, 200});
  Panel("Hidden", {-300, -600}, {200, 200}).SetActive(false);
  Entity& window = Panel("Window", {300, -600}, {300, 300});
  // The button is active itself; only its parent is switched off. Its place is relative to the
  // window, so it sits at (300, -600).
  Button("InHiddenWindow", {0, 0}, &window.transform());
  window.SetActive(false);
  Panel("Glass", {0, 0}, {200, 200}).Get<UIImage>()->takesPointer = false;
  Element("Label", {0, 300}, {300, 100}).Add<UIText>("Coins");
  Element("Slider", {0, -300}, {300, 50}).Add<UISlider>();

  EXPECT_TRUE(OverUI({-300, 600}));
  EXPECT_TRUE(OverUI({300, 600}));
  EXPECT_FALSE(OverUI({-300, -600})) << "an inactive panel takes nothing";
  EXPECT_FALSE(OverUI({300, -600})) << "nor does a button in an inactive window";
  EXPECT_FALSE(OverUI({0, 0})) << "an image that is not a raycast target";
  EXPECT_FALSE(OverUI({0, 300})) << "a text label";
  EXPECT_TRUE(OverUI({0, -300})) << "a slider";
  EXPECT_FALSE(OverUI({-500, 0}));
  window.SetActive(true);
  EXPECT_TRUE(OverUI({300, -600}));
}

TEST_F(EventSystemTest, BetweenFramesThePointerIsTestedWhereItIsNow) {
  Panel("Panel", {0, 0}, {200, 200});
  // No step runs in this test, so the answer has to come from the pointer's present position and
  // not from one remembered from the last frame.
  InputOf(world).Move(Px({0, 0}));
  EXPECT_TRUE(events.IsPointerOverUI());
  InputOf(world).Move(Px({0, 500}));
  EXPECT_FALSE(events.IsPointerOverUI());
}

TEST_F(EventSystemTest, TheWindowDrawnLaterTakesThePointerFirst) {
  UIButton& under = Button("Under", {0, 0});
  Entity& window = Panel("Window", {0, 0}, {800, 800});
  // A child is drawn over its parent's panel, so this button gets the tap although the window
  // covers the same spot.
  Button("WindowButton", {0, 0}, &window.transform());
  Tap({0, 0});
  EXPECT_EQ(clicks["Under"], 0);
  EXPECT_EQ(clicks["WindowButton"], 1);
  Tap({300, 300});  // on the window's own panel: covers the button under it, clicks nothing
  EXPECT_EQ(clicks["Under"], 0);
  window.SetActive(false);
  Tap({0, 0});
  EXPECT_EQ(clicks["Under"], 1);
  EXPECT_EQ(events.RaycastAt(Px({0, 0})), &under.entity());
}

TEST_F(EventSystemTest, ALaterSiblingCoversTheChildrenOfAnEarlierOne) {
  // Tree order decides, not depth. DeepInFirst is a level deeper, yet Second comes after its
  // parent and covers it where they overlap, x -50 to 100. The tap at 0 goes to Second; the ray at
  // -80 still finds the button.
  Entity& first = Panel("First", {-100, 0}, {400, 400});
  Button("DeepInFirst", {100, 0}, &first.transform());  // x from -100 to 100
  Panel("Second", {50, 0}, {200, 400});                 // x from -50 to 150
  Tap({0, 0});
  EXPECT_EQ(clicks["DeepInFirst"], 0);
  EXPECT_EQ(events.RaycastAt(Px({-80, 0})), world.FindByName("DeepInFirst")) << "still hit where uncovered";
}

TEST_F(EventSystemTest, ACanvasWithAHigherSortingOrderIsOnTopWhateverItsAge) {
  Canvas& overlay = world.Create("Overlay").Add<Canvas>();
  // Overlay is older than LateCanvas, so by age alone LateButton would win the tap.
  overlay.sortingOrder = 10;
  Button("OverlayButton", {0, 0}, &overlay.transform());
  Canvas& late = world.Create("LateCanvas").Add<Canvas>();
  Button("LateButton", {0, 0}, &late.transform());
  Tap({0, 0});
  EXPECT_EQ(clicks["OverlayButton"], 1);
  EXPECT_EQ(clicks["LateButton"], 0);
}

TEST_F(EventSystemTest, APressFocusesAnInputFieldAndTypingGoesThere) {
  UIInputField& field = Element("Field", {0, 0}, {400, 100}).Add<UIInputField>();
  field.contentType = InputContentType::IntegerNumber;
  field.SetText("8");
  // Nothing has the focus yet, so the text is refused and the field keeps its "8".
  EXPECT_FALSE(events.TypeText("5"));
  Tap({0, 0});
  EXPECT_TRUE(field.focused());
  EXPECT_TRUE(events.TypeText("12"));  // focusing selected the text: it is replaced
  EXPECT_EQ(field.text(), "12");
  // Deletes at the end of what was just typed: "12" becomes "1".
  EXPECT_TRUE(events.DeleteBackward());
  EXPECT_EQ(field.text(), "1");
  // A tap on empty screen ends the focus but leaves the text as it was.
  Tap({0, 500});
  EXPECT_FALSE(field.focused());
  EXPECT_FALSE(events.TypeText("3"));
  EXPECT_EQ(field.text(), "1");
}

TEST_F(EventSystemTest, AHiddenOrLockedFieldLosesTheFocus) {
  UIInputField& field = Element("Field", {0, 0}, {400, 100}).Add<UIInputField>();
  Tap({0, 0});
  field.entity().SetActive(false);
  // No step comes between hiding the field and typing, so TypeText itself has to notice that the
  // field is gone from view.
  EXPECT_FALSE(events.TypeText("x"));
  EXPECT_FALSE(field.focused());
  field.entity().SetActive(true);
  field.SetInteractable(false);
  Tap({0, 0});
  EXPECT_FALSE(field.focused());
}

TEST_F(EventSystemTest, ASliderFollowsAHeldPressThatBeganOnIt) {
  UISlider& slider = Element("Slider", {0, 0}, {400, 50}).Add<UISlider>();  // x from 340 to 740 px
  slider.SetMaxValue(10.0f);
  int changes = 0;
  slider.onValueChanged.Connect([&changes](float) { ++changes; });
  // The bar is 400 wide and starts at x -200, so -100 is a quarter of the way: 0.25 * 10 = 2.5. In
  // the same way 100 gives 0.75 and 7.5.
  Press({-100, 0});
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  MoveTo({100, 300});  // off the bar: still dragging, by x alone
  EXPECT_FLOAT_EQ(slider.value(), 7.5f);
  // Past the right end at x 200, so the value stops at the maximum.
  MoveTo({900, 0});
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  Release();
  // The press is over, so this move changes nothing. The three changes counted below are the press
  // and the two moves before the release.
  MoveTo({-200, 0});
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  EXPECT_EQ(changes, 3);

  slider.SetInteractable(false);
  // The bar's left end: a slider that still listened would drop to 0.
  Press({-200, 0});
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  Release();
}

TEST_F(EventSystemTest, AClickThatDestroysItsOwnWindowIsSafe) {
  Entity& window = Panel("Window", {0, 0}, {800, 800});
  UIButton& close = Button("Close", {0, 0}, &window.transform());
  // Runs after the counting listener that Button connected, so the click is counted first. The
  // button is then destroyed from within its own signal, and the event system must not touch it
  // while finishing the release.
  close.clicked.Connect([this, &window] { world.Destroy(window); });
  Tap({0, 0});
  EXPECT_EQ(clicks["Close"], 1);
  EXPECT_EQ(world.FindByName("Window"), nullptr);
  // A second tap on the same spot would show up a kept pointer to the destroyed window or button.
  Tap({0, 0});
  EXPECT_FALSE(events.IsPointerOverUI());
}

TEST_F(EventSystemTest, TheHitTestRunsOnlyWhenThePointerDoesSomething) {
  Button("Button", {0, 0});
  // Brings the pointer to rest on the button first, so the 30 frames that follow hold no input at
  // all.
  MoveTo({0, 0});
  const int64_t before = events.hitTests();
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  EXPECT_EQ(events.hitTests(), before) << "a still pointer is not tested";
  Press({0, 0});
  EXPECT_EQ(events.hitTests(), before + 1);
  // A held press is tested anew in each frame even without movement, unlike a resting pointer.
  world.Step(kFrame);  // held
  EXPECT_EQ(events.hitTests(), before + 2);
  Release();
  EXPECT_EQ(events.hitTests(), before + 3);
  EXPECT_EQ(clicks["Button"], 1);
  MoveTo({300, 0});
  EXPECT_EQ(events.hitTests(), before + 4);
  EXPECT_FALSE(events.IsPointerOverUI());

  // A window opens under the still mouse: a turn of the wheel finds it there.
  Panel("Window", {300, 0}, {400, 400});
  // A new baseline, so that only the wheel's own test is counted.
  const int64_t beforeWheel = events.hitTests();
  InputOf(world).Scroll(1.0f);
  world.Step(kFrame);
  EXPECT_EQ(events.hitTests(), beforeWheel + 1);
  EXPECT_TRUE(events.IsPointerOverUI());
}

TEST_F(EventSystemTest, TheTargetsFollowUiThatAppearsMovesAndGoesAway) {
  Button("Button", {0, 0});
  Tap({0, 0});
  EXPECT_EQ(clicks["Button"], 1);
  // Read after the first tap, when the list for this UI has already been made.
  const int64_t lists = events.targetListsMade();
  for (int i = 0; i < 5; ++i) Tap({0, 0});
  EXPECT_EQ(clicks["Button"], 6);
  EXPECT_EQ(events.targetListsMade(), lists) << "taps on unchanged UI use the kept list";

  // A window appears over the button: it takes the taps.
  Entity& window = Panel("Window", {0, 0}, {400, 400});
  // Placed relative to the window, it spans y 100 to 200. A tap at (0, 0) therefore meets only the
  // window's panel, and one at (0, 150) meets this button.
  Button("WindowButton", {0, 150}, &window.transform());
  Tap({0, 0});
  EXPECT_EQ(clicks["Button"], 6);
  Tap({0, 150});
  EXPECT_EQ(clicks["WindowButton"], 1);
  // It moves aside (no new list needed: rectangles are read at the test) ...
  window.Get<UIRect>()->offsetFromAnchors = {500, 0};
  // The window now spans x 300 to 700 and leaves the first button bare.
  Tap({0, 0});
  EXPECT_EQ(clicks["Button"], 7);
  Tap({500, 150});
  EXPECT_EQ(clicks["WindowButton"], 2) << "its button went with it";
  // ... comes back, is covered by a newer canvas, stops taking the pointer, and goes away.
  window.Get<UIRect>()->offsetFromAnchors = {0, 0};
  Tap({0, 0});
  EXPECT_EQ(clicks["Button"], 7);
  // Only the panel lets go of the pointer; WindowButton has its own image but does not reach (0,
  // 0).
  window.Get<UIImage>()->takesPointer = false;
  Tap({0, 0});
  EXPECT_EQ(clicks["Button"], 8) << "glass lets the tap through";
  window.Get<UIImage>()->takesPointer = true;
  Canvas& top = world.Create("Top").Add<Canvas>();
  top.sortingOrder = 5;
  Button("TopButton", {0, 0}, &top.transform());
  Tap({0, 0});
  EXPECT_EQ(clicks["TopButton"], 1);
  top.sortingOrder = -5;  // now under the first canvas
  // The tap falls to Window, which takes the pointer again, so neither TopButton nor Button gains
  // a click.
  Tap({0, 0});
  EXPECT_EQ(clicks["TopButton"], 1);
  world.Destroy(window);
  world.Destroy(top.entity());
  world.Step(kFrame);
  // Nothing covers the button now. Its nine clicks are the first tap, the five repeats, one with
  // the window aside, one through the glass and this one.
  Tap({0, 0});
  EXPECT_EQ(clicks["Button"], 9);
  EXPECT_EQ(clicks["WindowButton"], 2);
}

}  // namespace
}  // namespace sky
