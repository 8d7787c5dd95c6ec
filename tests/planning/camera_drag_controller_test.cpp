#include "planning/camera_drag_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

#include "planning/planning_grid_scene.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"

namespace sky {
namespace {

using testing::PlanningGridOptions;
using testing::PlanningGridScene;

// The camera's offset from the grid centre at 55 degrees up and 15 degrees of yaw.
constexpr glm::vec3 kOffset{-1.4845f, 8.1915f, -5.5404f};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where the ray through a screen point meets the water's surface.
glm::vec3 WaterUnder(const PlanningGridScene& scene, glm::vec2 screenPoint) {
  const Ray ray = scene.camera->ScreenPointToRay(screenPoint);
  const float t = (PlanningGridScene::kWaterTop - ray.origin.y) / ray.direction.y;
  return ray.GetPoint(t);
}

struct FramingCase {
  const char* name;
  int32_t stage;
  float spacing;
  glm::vec2 screen;
  float h;
  float orthographicSize;
  float range;
};

void PrintTo(const FramingCase& c, std::ostream* os) {
  *os << c.name;
}

class CameraFraming : public ::testing::TestWithParam<FramingCase> {};

TEST_P(CameraFraming, FramesTheGridAtItsAngle) {
  const FramingCase& c = GetParam();
  PlanningGridOptions options;
  options.stage = c.stage;
  options.cellSpacing = c.spacing;
  options.screen = c.screen;
  PlanningGridScene scene(options);

  const glm::vec3 centre(c.h, 0.0f, c.h);
  const Transform& camera = scene.camera->transform();
  ExpectNear(camera.position(), centre + kOffset);
  ExpectNear(scene.drag->_sartPos, centre + kOffset);
  EXPECT_NEAR(scene.camera->orthographicSize, c.orthographicSize, 1e-3f);
  ExpectNear(camera.forward(), glm::normalize(centre - camera.position()), 1e-5f);
  EXPECT_NEAR(camera.right().y, 0.0f, 1e-5f);  // upright: the world's up is the camera's up
  EXPECT_GT(camera.up().y, 0.0f);
  EXPECT_NEAR(scene.drag->maxDistanceFromCenter, c.range, 1e-5f);
}

const FramingCase kFramingCases[] = {
    {"FourCellsPortrait", 0, 1.0f, {1080.0f, 1920.0f}, 1.5f, 1.4f * 1.5f * 16.0f / 9.0f, 6.5f},
    {"FourCellsLandscape", 0, 1.0f, {1920.0f, 1080.0f}, 1.5f, 2.1f, 6.5f},
    {"SixCellsWideSpacing", 2, 2.0f, {1080.0f, 1920.0f}, 5.0f, 1.4f * 5.0f * 16.0f / 9.0f, 10.0f},
    {"ScreenWithoutAreaFramesAsSquare", 0, 1.0f, {0.0f, 0.0f}, 1.5f, 2.1f, 6.5f},
};

INSTANTIATE_TEST_SUITE_P(CameraDragController, CameraFraming, ::testing::ValuesIn(kFramingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraDragController, EmptyWaterLayerBecomesTheWaterLayer) {
  PlanningGridScene scene;
  EXPECT_EQ(scene.drag->waterLayer, LayerBit(kWaterLayer));
}

TEST(CameraDragController, DraggedWaterPointStaysUnderTheFinger) {
  PlanningGridScene scene;
  World& w = scene.world();
  const glm::vec2 start(540.0f, 900.0f);  // over the cells: the drag still grabs the water beneath
  const glm::vec3 grabbed = WaterUnder(scene, start);
  const glm::vec3 height = scene.camera->transform().position();
  const glm::quat turn = scene.camera->transform().rotation();

  w.input().Press(start);
  scene.Step();
  for (const glm::vec2 finger :
       {glm::vec2(600.0f, 950.0f), glm::vec2(700.0f, 1000.0f), glm::vec2(650.0f, 800.0f)}) {
    w.input().Move(finger);
    scene.Step();
    const glm::vec3 under = WaterUnder(scene, finger);
    EXPECT_NEAR(under.x, grabbed.x, 1e-3f);
    EXPECT_NEAR(under.z, grabbed.z, 1e-3f);
  }
  w.input().Release();
  scene.Step();
  EXPECT_EQ(scene.camera->transform().position().y, height.y);
  EXPECT_EQ(scene.camera->transform().rotation(), turn);
}

TEST(CameraDragController, TapWithoutMovementLeavesTheCameraWhereItIs) {
  PlanningGridScene scene;
  const glm::vec3 before = scene.camera->transform().position();
  scene.TapAt({300.0f, 700.0f});
  scene.TapCell(1, 1);
  EXPECT_EQ(scene.camera->transform().position(), before);
}

TEST(CameraDragController, StopsShortOfTheRangeAndFollowsAgainOnTheWayBack) {
  PlanningGridScene scene;
  World& w = scene.world();
  // Three strokes from right to left, each of them far less than the range, together far more.
  float farthest = 0.0f;
  glm::vec2 finger;
  for (int stroke = 0; stroke < 3; ++stroke) {
    finger = glm::vec2(1000.0f, 960.0f);
    w.input().Press(finger);
    scene.Step();
    for (int i = 0; i < 23; ++i) {
      finger.x -= 40.0f;
      w.input().Move(finger);
      scene.Step();
      const float d = glm::distance(scene.camera->transform().position(), scene.drag->_sartPos);
      EXPECT_LT(d, 6.5f);
      farthest = std::max(farthest, d);
    }
    if (stroke < 2) {
      w.input().Release();
      scene.Step();
    }
  }
  EXPECT_GT(farthest, 6.2f);

  // Still holding at the edge: the first step back moves the camera at once.
  const glm::vec3 atEdge = scene.camera->transform().position();
  finger.x += 40.0f;
  w.input().Move(finger);
  scene.Step();
  EXPECT_GT(glm::distance(scene.camera->transform().position(), atEdge), 0.05f);
  EXPECT_LT(glm::distance(scene.camera->transform().position(), scene.drag->_sartPos),
            glm::distance(atEdge, scene.drag->_sartPos));
}

TEST(CameraDragController, PressOverTheUINeitherGrabsNorMoves) {
  PlanningGridScene scene;
  World& w = scene.world();
  const glm::vec3 before = scene.camera->transform().position();
  scene.blockingPanel->SetActive(true);
  w.input().Press({540.0f, 960.0f});
  scene.Step();
  w.input().Move({800.0f, 1200.0f});
  scene.Step(3);
  w.input().Release();
  scene.Step();
  EXPECT_EQ(scene.camera->transform().position(), before);
  EXPECT_EQ(scene.drag->_dragStartPosition, glm::vec3(0.0f));
}

TEST(CameraDragController, RebuildJumpsBackToTheNewFramingAndKeepsTheRange) {
  PlanningGridScene scene;
  World& w = scene.world();
  w.input().Press({540.0f, 960.0f});
  scene.Step();
  w.input().Move({700.0f, 1100.0f});
  scene.Step();
  w.input().Release();
  scene.Step();
  ASSERT_GT(glm::distance(scene.camera->transform().position(), scene.drag->_sartPos), 0.1f);

  scene.selector->UpdateGridSize(6);

  const glm::vec3 framing = glm::vec3(2.5f, 0.0f, 2.5f) + kOffset;
  ExpectNear(scene.camera->transform().position(), framing);
  ExpectNear(scene.drag->_sartPos, framing);
  EXPECT_NEAR(scene.drag->maxDistanceFromCenter, 6.5f, 1e-6f);
}

TEST(CameraDragController, WithoutGridSelectorFramesButNeverDrags) {
  World w;
  Entity& water = w.Create("Water");
  water.SetLayer(kWaterLayer);
  water.Add<BoxCollider>(glm::vec3(400.0f, 0.1f, 400.0f));
  Entity& cameraObject = w.Create("MainCamera");
  cameraObject.SetTag("MainCamera");
  Camera& camera = cameraObject.Add<Camera>();
  camera.orthographic = true;
  LogCapture log;
  CameraDragController& drag = cameraObject.Add<CameraDragController>();
  EXPECT_TRUE(log.ContainsError("GridCellSelector not found in scene!"));
  EXPECT_EQ(drag.maxDistanceFromCenter, 0.0f);

  drag.PositionCamera(&camera, 4, 1.0f, 55.0f, 15.0f);
  ExpectNear(cameraObject.transform().position(), glm::vec3(1.5f, 0.0f, 1.5f) + kOffset);
  const glm::vec3 before = cameraObject.transform().position();
  w.input().Press({540.0f, 960.0f});
  w.Step(testing::kGridFrame);
  w.input().Move({900.0f, 1500.0f});
  w.Step(testing::kGridFrame);
  EXPECT_EQ(cameraObject.transform().position(), before);
}

}  // namespace
}  // namespace sky
