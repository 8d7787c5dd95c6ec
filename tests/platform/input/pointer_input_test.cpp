/*
 * Checks how pointer events become the state that per-frame steps read. Marks for a press or
 * release and the wheel sum last until the frame ends, while held flags and positions carry over.
 * The first test sends events between world steps and records what a component sees; the others
 * use a PointerInput directly and call EndFrame themselves.
 */
#include "platform/input/pointer_input.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/core/world.h"

namespace sky {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Notes the pointer as the per-frame steps see it.
class PointerWatcher : public ComponentOf<PointerWatcher> {
 public:
  // Stores a copy taken during the step, so each entry keeps what that frame saw after the live
  // state has moved on.
  void OnFrame() override { seen.push_back(InputOf(world()).state()); }
  std::vector<PointerState> seen;
};

TEST(PointerInput, PressAndReleaseLastOneFrameWhileHeldAndPositionStay) {
  World world;
  PointerWatcher& watcher = world.Create("w").Add<PointerWatcher>();
  InputOf(world).Press({100.0f, 200.0f});
  world.Step(kDt);
  InputOf(world).Move({110.0f, 190.0f});
  world.Step(kDt);
  InputOf(world).Release();
  world.Step(kDt);
  world.Step(kDt);

  // One entry for each step: press, drag, release, idle. The release carries no position, so the
  // third entry still shows the dragged one.
  ASSERT_EQ(watcher.seen.size(), 4u);
  const PointerState& began = watcher.seen[0];
  EXPECT_TRUE(began.pressBegan);
  EXPECT_TRUE(began.held);
  EXPECT_FALSE(began.released);
  EXPECT_EQ(began.position, glm::vec2(100.0f, 200.0f));

  const PointerState& dragged = watcher.seen[1];
  EXPECT_FALSE(dragged.pressBegan);
  EXPECT_TRUE(dragged.held);
  EXPECT_EQ(dragged.position, glm::vec2(110.0f, 190.0f));

  const PointerState& ended = watcher.seen[2];
  EXPECT_TRUE(ended.released);
  EXPECT_FALSE(ended.held);
  EXPECT_EQ(ended.position, glm::vec2(110.0f, 190.0f));

  const PointerState& idle = watcher.seen[3];
  EXPECT_FALSE(idle.pressBegan || idle.held || idle.released);
}

TEST(PointerInput, PressAndReleaseInOneFrameAreBothSeen) {
  PointerInput input;
  input.Press({1.0f, 2.0f});
  // No frame ends between the two calls, so a tap shorter than a frame still leaves both marks,
  // though held is already false again.
  input.Release();
  EXPECT_TRUE(input.state().pressBegan);
  EXPECT_TRUE(input.state().released);
  EXPECT_FALSE(input.state().held);
  input.EndFrame();
  EXPECT_FALSE(input.state().pressBegan || input.state().released);
}

TEST(PointerInput, ReleaseWithoutAPressIsNothing) {
  PointerInput input;
  input.Release();
  EXPECT_FALSE(input.state().released);
}

TEST(PointerInput, SecondFingerIsHeldBesideTheFirstWithoutPressingAnything) {
  PointerInput input;
  input.Press({100.0f, 100.0f});
  // Clears the first finger's pressBegan, so that the check below would catch a mark set by the
  // second finger.
  input.EndFrame();
  input.PressSecond({300.0f, 100.0f});
  EXPECT_TRUE(input.state().secondHeld);
  EXPECT_FALSE(input.state().pressBegan) << "a second finger is no new press";
  input.MoveSecond({350.0f, 120.0f});
  input.EndFrame();
  EXPECT_TRUE(input.state().secondHeld) << "held across frames";
  EXPECT_EQ(input.state().secondPosition, glm::vec2(350.0f, 120.0f));
  input.ReleaseSecond();
  EXPECT_FALSE(input.state().secondHeld);
  EXPECT_TRUE(input.state().held) << "the first finger stays down";
  EXPECT_FALSE(input.state().released);
}

TEST(PointerInput, WheelNotchesAddUpForOneFrame) {
  PointerInput input;
  input.Scroll(1.0f);
  input.Scroll(0.5f);
  // Must be left out of the sum, since adding infinity would swamp the notches before it: 1 + 0.5
  // stays 1.5, which a float holds exactly, so EXPECT_EQ is enough.
  input.Scroll(std::numeric_limits<float>::infinity());  // a broken device value
  EXPECT_EQ(input.state().wheel, 1.5f);
  input.EndFrame();
  EXPECT_EQ(input.state().wheel, 0.0f);
}

}  // namespace
}  // namespace sky
