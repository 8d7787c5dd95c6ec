/*
 * Checks how UI layers are shifted: MoveUp raises a goal for each linked layer, the following
 * frames ease the layer's offsetFromAnchors toward its recorded place plus that goal, and
 * ResetPositions puts it back. The mover's layers, initialPositions, targetOffsets and velocities
 * are parallel lists, so one index means the same layer in each, empty slots included.
 */
#include "construction_view/parallax_mover.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Layers under a canvas; the mover wakes once its layers are linked, as in a scene.
struct Backdrop {
  // Has to stay above canvas: members are initialised in declaration order, and canvas is created
  // from this world.
  World world;
  Entity& canvas = world.Create("Canvas");
  std::vector<UIRect*> rects;
  ParallaxMover* mover = nullptr;

  // One layer per entry; a null entry is an empty slot in the list.
  explicit Backdrop(const std::vector<const glm::vec2*>& places) {
    canvas.Add<Canvas>();
    Entity& object = world.Create("Parallax");
    object.SetActive(false);
    mover = &object.Add<ParallaxMover>();
    for (const glm::vec2* place : places) {
      UIRect* rect = nullptr;
      if (place) {
        rect = &world.Create("Layer", &canvas.transform()).Add<UIRect>();
        rect->offsetFromAnchors = *place;
      }
      // Null is pushed too, which keeps rects and the mover's layers at matching indices.
      rects.push_back(rect);
      mover->layers.push_back(Ref<UIRect>(rect));
    }
    // The places are recorded within this call: the first test reads initialPositions without
    // running a frame.
    object.SetActive(true);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
  }
};

const glm::vec2 kA{10.0f, 20.0f};
const glm::vec2 kB{0.0f, -300.0f};
const glm::vec2 kC{-5.0f, 0.0f};

TEST(ParallaxMover, CreationRecordsEveryLayersPlace) {
  Backdrop backdrop({&kA, nullptr, &kC});
  EXPECT_EQ(backdrop.mover->initialPositions, (std::vector<glm::vec2>{kA, glm::vec2(0.0f), kC}));
  EXPECT_EQ(backdrop.mover->targetOffsets, std::vector<glm::vec2>(3, glm::vec2(0.0f)));
  EXPECT_EQ(backdrop.mover->velocities, std::vector<glm::vec2>(3, glm::vec2(0.0f)));
  backdrop.Step(30);
  EXPECT_EQ(backdrop.rects[0]->offsetFromAnchors, kA);
  EXPECT_EQ(backdrop.rects[2]->offsetFromAnchors, kC);
}

TEST(ParallaxMover, MoveUpRaisesEachGoalByOneFrameOfItsLayersSpeed) {
  Backdrop full({&kA, &kB, &kC});
  full.Step();
  full.mover->MoveUp();
  // Speeds of 10, 610 and 1210 units a second over one 1/60 s frame, so each index is 600 faster
  // than the one before. No speed is set here, so these numbers follow the mover's defaults and
  // change with them.
  const float goals[] = {10.0f / 60.0f, 610.0f / 60.0f, 1210.0f / 60.0f};  // 0.167, 10.167, 20.167
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(full.mover->targetOffsets[i].x, 0.0f);
    EXPECT_NEAR(full.mover->targetOffsets[i].y, goals[i], 1e-4f) << i;
  }
  // An empty slot keeps its index: the third layer still moves at the third speed.
  Backdrop gap({&kA, nullptr, &kC});
  gap.Step();
  gap.mover->MoveUp();
  EXPECT_EQ(gap.mover->targetOffsets[1], glm::vec2(0.0f));
  EXPECT_NEAR(gap.mover->targetOffsets[2].y, goals[2], 1e-4f);
}

TEST(ParallaxMover, GoalBeyondTheLongestOffsetIsCutBackInTheSameDirection) {
  struct Case {
    glm::vec2 before;
    glm::vec2 after;
  };
  // Each MoveUp adds (0, 1): a speed of 60 over a frame of 1/60 s.
  const Case cases[] = {
      {{0.0f, 9.5f}, {0.0f, 10.0f}},
      {{0.0f, 9.0f}, {0.0f, 10.0f}},  // exactly the longest offset stays as it is
      {{6.0f, 8.0f}, glm::vec2(6.0f, 9.0f) / glm::length(glm::vec2(6.0f, 9.0f)) * 10.0f},
      {{0.0f, -20.0f}, {0.0f, -10.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.y);
    Backdrop backdrop({&kA});
    backdrop.mover->baseParallaxSpeed = 60.0f;
    backdrop.mover->maxOffset = 10.0f;
    backdrop.Step();
    // Written directly so that a single MoveUp crosses the limit. From (6, 8) the goal becomes (6,
    // 9), of length 10.817, and is scaled back to about (5.547, 8.321); from (0, -20) it becomes
    // (0, -19) and then (0, -10), so the limit holds downward as well.
    backdrop.mover->targetOffsets[0] = c.before;
    backdrop.mover->MoveUp();
    EXPECT_NEAR(backdrop.mover->targetOffsets[0].x, c.after.x, 1e-5f);
    EXPECT_NEAR(backdrop.mover->targetOffsets[0].y, c.after.y, 1e-5f);
    EXPECT_LE(glm::length(backdrop.mover->targetOffsets[0]), 10.0f + 1e-5f);
  }
}

TEST(ParallaxMover, LayersEaseTowardTheirGoalsWithoutOvershooting) {
  Backdrop backdrop({&kA, &kB});
  backdrop.mover->baseParallaxSpeed = 600.0f;  // a goal 10 units up
  backdrop.Step();
  backdrop.mover->MoveUp();
  const float goal = kA.y + 10.0f;
  float last = kA.y;
  for (int frame = 0; frame < 120; ++frame) {
    backdrop.Step();
    const float y = backdrop.rects[0]->offsetFromAnchors.y;
    // Comparing with the previous frame catches any step backward, and the next line any step past
    // the goal.
    ASSERT_GE(y, last) << frame;
    ASSERT_LE(y, goal + 1e-4f) << frame;
    last = y;
    // Most of the way within about the smoothing time.
    if (frame == 18) {
      EXPECT_GT(y - kA.y, 5.0f);
    }
  }
  EXPECT_NEAR(last, goal, 0.01f);
  EXPECT_EQ(backdrop.rects[0]->offsetFromAnchors.x, kA.x);
}

TEST(ParallaxMover, ResetStopsTheEasingAtOnce) {
  Backdrop backdrop({&kA, nullptr, &kC});
  backdrop.Step();
  backdrop.mover->MoveUp();
  backdrop.Step(5);
  // Proves the layer had really moved; otherwise the checks after the reset would pass without
  // testing anything.
  ASSERT_NE(backdrop.rects[2]->offsetFromAnchors, kC);
  backdrop.mover->ResetPositions();
  EXPECT_EQ(backdrop.rects[0]->offsetFromAnchors, kA);
  EXPECT_EQ(backdrop.rects[2]->offsetFromAnchors, kC);
  EXPECT_EQ(backdrop.mover->velocities[2], glm::vec2(0.0f));
  EXPECT_EQ(backdrop.mover->targetOffsets[2], glm::vec2(0.0f));
  // One more frame shows that no leftover goal or velocity sets the layer moving again.
  backdrop.Step();
  EXPECT_EQ(backdrop.rects[2]->offsetFromAnchors, kC);
}

}  // namespace
}  // namespace sky
