/*
 * Sends mouse, finger and wheel events to a PointerFeed and checks the pointer state that comes
 * out frame by frame. Events wait in the feed until ApplyTo passes them to a PointerInput, at most
 * one press or release at a time. Some tests do this through a whole World and count clicks on a
 * button; others drive a bare PointerInput, calling ApplyTo, reading the state and then calling
 * EndFrame before the next ApplyTo.
 */
#include "backend/pointer_feed.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/input/pointer_input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Presses are aimed at half of this, so it has to match the screen the world lays its canvas out
// on, or they miss the button.
const glm::vec2 kScreen(1080.0f, 1920.0f);

// One button in the middle of a 1080 x 1920 screen, and frames fed through the PointerFeed as the
// window's loop does.
class PointerFeedWorld : public ::testing::Test {
 protected:
  PointerFeedWorld() {
    world.System<EventSystem>();
    Transform& canvas = world.Create("Canvas").Add<Canvas>().transform();
    Entity& button = world.Create("Button", &canvas);
    button.Add<UIRect>().sizeBeyondAnchors = glm::vec2(300.0f, 150.0f);
    button.Add<UIImage>();
    button.Add<UIButton>().clicked.Connect([this] { ++clicks; });
    world.Step(kFrame);
  }
  // The input goes in before the step, so that the UI handles it in this same frame.
  void Frame() {
    feed.ApplyTo(InputOf(world));
    world.Step(kFrame);
  }

  World world;
  PointerFeed feed;
  int clicks = 0;
};

TEST_F(PointerFeedWorld, QuickClickBetweenTwoFramesStillClicksTheButton) {
  // Press and release both arrive before the next frame, as a fast mouse click does.
  feed.MouseDown(kScreen * 0.5f);
  feed.MouseUp(kScreen * 0.5f);
  Frame();
  EXPECT_EQ(clicks, 0) << "the release waits for a frame of its own";
  Frame();
  EXPECT_EQ(clicks, 1);
  // The queue is empty by now: an idle frame must not repeat the click.
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerFeedWorld, TapWithFingerClicksAndSecondFingerOnlyPinches) {
  const glm::vec2 centre(0.5f, 0.5f);
  feed.FingerDown(7, centre, kScreen);
  feed.FingerDown(8, glm::vec2(0.1f, 0.1f), kScreen);  // another finger: not the pointer
  feed.FingerDown(9, glm::vec2(0.9f, 0.9f), kScreen);  // a third one: nothing at all
  Frame();
  EXPECT_TRUE(InputOf(world).state().held);
  EXPECT_TRUE(InputOf(world).state().secondHeld);
  // Finger positions are fractions measured from the top left, pixels count from the bottom: 0.1 *
  // 1080 = 108 and (1 - 0.1) * 1920 = 1728.
  EXPECT_EQ(InputOf(world).state().secondPosition, glm::vec2(108.0f, 1728.0f));
  EXPECT_EQ(InputOf(world).state().position, kScreen * 0.5f);
  feed.FingerMove(9, glm::vec2(0.8f, 0.8f), kScreen);
  feed.FingerMove(8, glm::vec2(0.2f, 0.2f), kScreen);
  Frame();
  EXPECT_EQ(InputOf(world).state().secondPosition, glm::vec2(216.0f, 1536.0f));
  feed.FingerUp(8, glm::vec2(0.2f, 0.2f), kScreen);
  Frame();
  EXPECT_TRUE(InputOf(world).state().held) << "lifting the second finger ends nothing";
  EXPECT_FALSE(InputOf(world).state().secondHeld);
  feed.FingerUp(7, centre, kScreen);
  Frame();
  // Three fingers came down, yet only finger 7's press and release make a click.
  EXPECT_EQ(clicks, 1);
}

TEST(PointerFeed, PinchEndsWithTheFirstFingerAndTheWheelAddsUp) {
  PointerFeed feed;
  PointerInput input;
  feed.FingerDown(1, {0.25f, 0.5f}, kScreen);
  feed.FingerDown(2, {0.75f, 0.5f}, kScreen);
  feed.ApplyTo(input);
  EXPECT_TRUE(input.state().pressBegan);
  EXPECT_TRUE(input.state().secondHeld) << "a second finger that came with the first one";
  input.EndFrame();
  feed.FingerUp(1, {0.25f, 0.5f}, kScreen);
  feed.FingerMove(2, {0.6f, 0.5f}, kScreen);  // the pinch is over: this finger moves nothing
  feed.ApplyTo(input);
  EXPECT_TRUE(input.state().released);
  EXPECT_FALSE(input.state().secondHeld);
  input.EndFrame();
  feed.FingerUp(2, {0.6f, 0.5f}, kScreen);
  // Read before another ApplyTo could empty the queue: lifting the finger left over from the pinch
  // must add no event of its own.
  EXPECT_EQ(feed.pending(), 0u);

  // Both fingers are up, so the mouse steers the pointer again.
  feed.MouseMove({300, 400});
  feed.MouseWheel(1.0f);
  feed.MouseWheel(2.0f);
  feed.ApplyTo(input);
  EXPECT_EQ(input.state().wheel, 3.0f);
  EXPECT_EQ(input.state().position, glm::vec2(300, 400));
}

TEST(PointerFeed, OneEdgePerFrameAndMovesWaitForTheFrameAfterAPress) {
  PointerFeed feed;
  PointerInput input;
  // These six events take four frames: the press at 10; both moves with the release at 40; the
  // press at 50; its release. A frame has one position, so moves let in with the first press would
  // put it at 30, not where the button went down.
  feed.MouseDown({10, 10});
  feed.MouseMove({20, 20});
  feed.MouseMove({30, 30});
  feed.MouseUp({40, 40});
  feed.MouseDown({50, 50});
  feed.MouseUp({50, 50});

  feed.ApplyTo(input);
  EXPECT_TRUE(input.state().pressBegan);
  EXPECT_EQ(input.state().position, glm::vec2(10, 10)) << "the press lands where it began";
  input.EndFrame();

  feed.ApplyTo(input);
  EXPECT_TRUE(input.state().released);
  EXPECT_EQ(input.state().position, glm::vec2(40, 40)) << "the moves, then the release";
  input.EndFrame();

  feed.ApplyTo(input);
  EXPECT_TRUE(input.state().pressBegan);
  EXPECT_EQ(input.state().position, glm::vec2(50, 50));
  input.EndFrame();

  feed.ApplyTo(input);
  EXPECT_TRUE(input.state().released);
  EXPECT_EQ(feed.pending(), 0u);
}

TEST(PointerFeed, MouseIsIgnoredWhileAFingerHoldsThePointer) {
  PointerFeed feed;
  PointerInput input;
  feed.FingerDown(1, {0.25f, 0.75f}, kScreen);
  feed.MouseDown({900, 900});
  feed.MouseMove({800, 800});
  feed.MouseUp({800, 800});
  feed.ApplyTo(input);
  EXPECT_EQ(input.state().position, glm::vec2(270, 480));
  input.EndFrame();
  // A second frame is needed here: a mouse release queued by mistake would wait behind the
  // finger's press, and the first frame would not show it.
  feed.ApplyTo(input);
  EXPECT_TRUE(input.state().held);
  EXPECT_FALSE(input.state().released);
}

TEST(PointerFeed, CancelEndsAHeldPressAndClearForgetsEverything) {
  PointerFeed feed;
  PointerInput input;
  feed.MouseDown({5, 5});
  feed.ApplyTo(input);
  input.EndFrame();
  // The press has already reached the input, so cancelling has to send a release through the next
  // ApplyTo, or the input would stay held.
  feed.Cancel();
  feed.ApplyTo(input);
  EXPECT_TRUE(input.state().released);
  EXPECT_FALSE(feed.held());

  feed.MouseDown({6, 6});
  // No ApplyTo has run since this press. If the feed still took the button as down after Clear,
  // the MouseUp below would queue a release for a press that no frame saw.
  feed.Clear();
  feed.MouseUp({6, 6});  // its press was forgotten: no release either
  EXPECT_EQ(feed.pending(), 0u);
  feed.MouseDown({7, 7});
  EXPECT_EQ(feed.pending(), 1u) << "a new press starts afresh";
}

TEST(PointerFeed, WindowPointsBecomeDrawablePixelsFromTheBottom) {
  struct Case {
    glm::vec2 points, window, drawable, pixels;
  };
  // Points are scaled by drawable / window and then y is turned over. In the high-DPI case the
  // scale is 2, so (100, 200) becomes x = 200 and y = 1920 - 400 = 1520. A window of zero size
  // must not be divided by.
  const Case cases[] = {
      {{0, 0}, {540, 960}, {540, 960}, {0, 960}},           // top left of the window
      {{540, 960}, {540, 960}, {540, 960}, {540, 0}},       // bottom right
      {{100, 200}, {540, 960}, {1080, 1920}, {200, 1520}},  // a high-DPI window: two pixels a point
      {{10, 10}, {0, 0}, {100, 100}, {10, 90}},             // no window size yet: one pixel a point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PointerFeed::PointsToPixels(c.points, c.window, c.drawable), c.pixels)
        << c.points.x << "," << c.points.y;
  }
  // Fractions of 0 and 1 land on the edges themselves, so a result can equal the full width or
  // height, one past the last pixel index.
  EXPECT_EQ(PointerFeed::NormalizedToPixels({0.25f, 0.0f}, {1000, 2000}), glm::vec2(250, 2000));
  EXPECT_EQ(PointerFeed::NormalizedToPixels({1.0f, 1.0f}, {1000, 2000}), glm::vec2(1000, 0));
}

}  // namespace
}  // namespace sky
