#include "platform/input/pointer_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/world.h"

namespace sky {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Notes the pointer as the per-frame steps see it.
class PointerWatcher : public ComponentOf<PointerWatcher> {
 public:
  void OnUpdate() override { seen.push_back(world().input().state()); }
  std::vector<PointerState> seen;
};

TEST(PointerInput, PressAndReleaseLastOneFrameWhileHeldAndPositionStay) {
  World world;
  PointerWatcher& watcher = world.Create("w").Add<PointerWatcher>();
  world.input().Press({100.0f, 200.0f});
  world.Step(kDt);
  world.input().Move({110.0f, 190.0f});
  world.Step(kDt);
  world.input().Release();
  world.Step(kDt);
  world.Step(kDt);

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

}  // namespace
}  // namespace sky
