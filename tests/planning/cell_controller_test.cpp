/*
 * Checks how a grid cell shows its highlight: the cell's own object stays visible while a child
 * frame is switched on, tinted and pulsed in scale as the world steps. Init comes before any
 * highlight, since it records the frame's resting scale, which the pulse multiplies and which
 * unlighting restores. Cells are built by hand, with or without a frame, and one is copied as a
 * template to show that each copy drives its own frame.
 */
#include "planning/cell_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// x and z differ from 1 and from each other, so a scale reset to 1 or applied to the wrong axis
// would show.
constexpr glm::vec3 kFrameScale{2.0f, 1.0f, 3.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// A cell with its frame on a child, as the cell template carries it.
CellController& MakeCell(World& world, bool withFrame = true) {
  Entity& cell = world.Create("Cell");
  CellController& controller = cell.Add<CellController>();
  if (withFrame) {
    // As a child of the cell, the frame can be hidden without hiding the cell, and it is copied
    // along with it.
    Entity& frame = world.Create("Frame", &cell.transform());
    frame.transform().SetLocalScale(kFrameScale);
    frame.Add<MeshHolder>(std::make_shared<const Mesh>(Mesh::Box(glm::vec3(1.0f))));
    controller.frameMesh = Ref<MeshDrawer>(&frame.Add<MeshDrawer>());
  }
  return controller;
}

// Only for cells made with a frame; frameMesh is empty otherwise and must not be followed.
Entity& FrameOf(const CellController& cell) {
  return cell.frameMesh->entity();
}

TEST(CellController, InitStoresCoordinatesAndLeavesTheCellUnlit) {
  World world;
  CellController& cell = MakeCell(world);
  cell.Init(3, 7);
  EXPECT_EQ(cell.x, 3);
  EXPECT_EQ(cell.y, 7);
  EXPECT_EQ(cell.initialScale, kFrameScale);
  EXPECT_FALSE(cell.isHighlighted);
  EXPECT_FALSE(FrameOf(cell).active());
  // Hiding the frame leaves the cell shown.
  EXPECT_TRUE(cell.entity().active());
}

TEST(CellController, LitFramePulsesAroundItsOwnSize) {
  World world;
  CellController& cell = MakeCell(world);
  cell.Init(0, 0);
  cell.SetHighlight(kRed);
  EXPECT_TRUE(FrameOf(cell).active());
  EXPECT_EQ(cell.frameMesh->color(), kRed);
  // The pulse starts at phase 0, where the sine is 0, so the frame first appears at exactly its
  // own size.
  EXPECT_EQ(FrameOf(cell).transform().localScale(), kFrameScale);

  // Phase after n frames: n / 60 s × 2 rad/s; scale 1 + sin(phase) × 0.2.
  for (int frames : {15, 30, 47}) {
    cell.SetHighlight(kRed);  // resets the phase
    for (int i = 0; i < frames; ++i) world.Step(kFrame);
    // After 15 frames the phase is 0.5 and its sine about 0.479, so the factor is about 1.096 and
    // x grows from 2 to about 2.19. 47 frames bring the phase near π / 2, close to the largest
    // factor, 1.2.
    const float s = 1.0f + std::sin(static_cast<float>(frames) * kFrame * 2.0f) * 0.2f;
    const glm::vec3 scale = FrameOf(cell).transform().localScale();
    EXPECT_NEAR(scale.x, kFrameScale.x * s, 1e-4f) << frames;
    EXPECT_NEAR(scale.z, kFrameScale.z * s, 1e-4f) << frames;
  }
}

TEST(CellController, UnlightingRestoresTheFrameScale) {
  World world;
  CellController& cell = MakeCell(world);
  cell.Init(0, 0);
  cell.SetHighlight(kRed);
  for (int i = 0; i < 20; ++i) world.Step(kFrame);
  // Makes sure the pulse has changed the scale, or the restore below would pass without doing
  // anything.
  ASSERT_NE(FrameOf(cell).transform().localScale(), kFrameScale);

  cell.DisableHighlight();
  EXPECT_FALSE(cell.isHighlighted);
  EXPECT_FALSE(FrameOf(cell).active());
  EXPECT_EQ(FrameOf(cell).transform().localScale(), kFrameScale);
  // A further step shows that an unlit cell no longer pulses.
  world.Step(kFrame);
  EXPECT_EQ(FrameOf(cell).transform().localScale(), kFrameScale);
}

TEST(CellController, CellWithoutFrameNeverLights) {
  World world;
  CellController& cell = MakeCell(world, /*withFrame=*/false);
  cell.Init(1, 1);
  cell.SetHighlight(kRed);
  EXPECT_FALSE(cell.isHighlighted);
  // Stepping and unlighting must also cope with the empty frame reference.
  world.Step(kFrame);
  cell.DisableHighlight();
  EXPECT_FALSE(cell.isHighlighted);
}

TEST(CellController, CopiesOfATemplateEachLightTheirOwnFrame) {
  World world;
  CellController& original = MakeCell(world);
  original.entity().SetActive(false);

  CellController* a = world.Copy(original.entity()).Get<CellController>();
  CellController* b = world.Copy(original.entity()).Get<CellController>();
  a->Init(0, 0);
  b->Init(1, 0);
  // The copied reference has to lead to the copy's own child. If it still led to the template's
  // frame, both copies would tint and hide the same one.
  ASSERT_TRUE(a->frameMesh && b->frameMesh);
  EXPECT_TRUE(a->frameMesh->transform().IsChildOf(a->transform()));
  EXPECT_TRUE(b->frameMesh->transform().IsChildOf(b->transform()));

  a->SetHighlight(kRed);
  b->SetHighlight(kBlue);
  EXPECT_EQ(a->frameMesh->color(), kRed);
  EXPECT_EQ(b->frameMesh->color(), kBlue);
  EXPECT_TRUE(FrameOf(*a).active());
  // The template's frame is left alone.
  EXPECT_EQ(original.frameMesh->color(), Color(1.0f));
  b->DisableHighlight();
  EXPECT_TRUE(FrameOf(*a).active());
}

}  // namespace
}  // namespace sky
