#include "planning/camera_drag_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>

#include "planning/planning_grid_scene.h"
#include "platform/core/log.h"
#include "platform/input/pointer_input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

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
  const Ray ray = scene.camera->RayThroughScreenPoint(screenPoint);
  const float t = (PlanningGridScene::kWaterTop - ray.origin.y) / ray.direction.y;
  return ray.GetPoint(t);
}

struct FramingCase {
  const char* name;
  int32_t stage;
  float spacing;
  glm::vec2 screen;
  float h;
  float range;
};

void PrintTo(const FramingCase& c, std::ostream* os) {
  *os << c.name;
}

// The box on the screen of the grid's square reaching `beyond` past the cell centres.
Rect ScreenBoxOfGrid(const PlanningGridScene& scene, float h, float beyond) {
  glm::vec2 low(1e9f), high(-1e9f);
  for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
    const glm::vec2 p =
        scene.ScreenOf(glm::vec3(h + corner.x * (h + beyond), 0.0f, h + corner.y * (h + beyond)));
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  return Rect{low, high - low};
}

class CameraFraming : public ::testing::TestWithParam<FramingCase> {};

TEST_P(CameraFraming, FramesTheWholeGridWithAMarginOfOneCellAtItsAngle) {
  const FramingCase& c = GetParam();
  PlanningGridOptions options;
  options.stage = c.stage;
  options.cellSpacing = c.spacing;
  options.screen = c.screen;
  PlanningGridScene scene(options);

  // Without HUD rows the whole screen is the band: the camera looks straight at the grid's centre.
  const glm::vec3 centre(c.h, 0.0f, c.h);
  const Transform& camera = scene.camera->transform();
  ExpectNear(camera.position(), centre + kOffset);
  ExpectNear(scene.drag->_sartPos, centre + kOffset);
  ExpectNear(camera.forward(), glm::normalize(centre - camera.position()), 1e-5f);
  EXPECT_NEAR(camera.right().y, 0.0f, 1e-5f);  // upright: the world's up is the camera's up
  EXPECT_GT(camera.up().y, 0.0f);
  EXPECT_NEAR(scene.drag->maxDistanceFromCenter, c.range, 1e-5f);
  EXPECT_EQ(scene.camera->orthographicSize, scene.drag->framedSize());

  if (c.screen.x <= 0.0f) return;
  // The corner cells' outer edges and one cell more, inside the screen and as large as it allows.
  const glm::vec2 screen = c.screen;
  const Rect box = ScreenBoxOfGrid(scene, c.h, 1.5f * c.spacing);
  EXPECT_GE(box.min.x, -0.5f);
  EXPECT_GE(box.min.y, -0.5f);
  EXPECT_LE(box.max().x, screen.x + 0.5f);
  EXPECT_LE(box.max().y, screen.y + 0.5f);
  EXPECT_TRUE(box.size.x > screen.x - 1.0f || box.size.y > screen.y - 1.0f)
      << box.size.x << " x " << box.size.y;
}

const FramingCase kFramingCases[] = {
    {"FourCellsPortrait", 0, 1.0f, {1080.0f, 1920.0f}, 1.5f, 6.5f},
    {"FourCellsLandscape", 0, 1.0f, {1920.0f, 1080.0f}, 1.5f, 6.5f},
    {"SixCellsWideSpacing", 2, 2.0f, {1080.0f, 1920.0f}, 5.0f, 10.0f},
    {"ElevenCellsSmallPhone", 7, 1.0f, {540.0f, 960.0f}, 5.0f, 10.0f},
    {"ScreenWithoutAreaFramesAsSquare", 0, 1.0f, {0.0f, 0.0f}, 1.5f, 6.5f},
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

  InputOf(w).Press(start);
  scene.Step();
  for (const glm::vec2 finger :
       {glm::vec2(600.0f, 950.0f), glm::vec2(700.0f, 1000.0f), glm::vec2(650.0f, 800.0f)}) {
    InputOf(w).Move(finger);
    scene.Step();
    const glm::vec3 under = WaterUnder(scene, finger);
    EXPECT_NEAR(under.x, grabbed.x, 1e-3f);
    EXPECT_NEAR(under.z, grabbed.z, 1e-3f);
  }
  InputOf(w).Release();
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
    InputOf(w).Press(finger);
    scene.Step();
    for (int i = 0; i < 23; ++i) {
      finger.x -= 40.0f;
      InputOf(w).Move(finger);
      scene.Step();
      // The range is a square along the grid's rows and columns.
      const glm::vec3 off = scene.camera->transform().position() - scene.drag->_sartPos;
      const float d = std::max(std::fabs(off.x), std::fabs(off.z));
      EXPECT_LT(d, 6.5f);
      farthest = std::max(farthest, d);
    }
    if (stroke < 2) {
      InputOf(w).Release();
      scene.Step();
    }
  }
  EXPECT_GT(farthest, 6.2f);

  // Still holding at the edge: the first step back moves the camera at once.
  const glm::vec3 atEdge = scene.camera->transform().position();
  finger.x += 40.0f;
  InputOf(w).Move(finger);
  scene.Step();
  EXPECT_GT(glm::distance(scene.camera->transform().position(), atEdge), 0.05f);
  const auto along = [&](glm::vec3 p) {
    const glm::vec3 off = p - scene.drag->_sartPos;
    return std::max(std::fabs(off.x), std::fabs(off.z));
  };
  EXPECT_LT(along(scene.camera->transform().position()), along(atEdge));
}

TEST(CameraDragController, PressOverTheUINeitherGrabsNorMoves) {
  PlanningGridScene scene;
  World& w = scene.world();
  const glm::vec3 before = scene.camera->transform().position();
  scene.blockingPanel->SetActive(true);
  InputOf(w).Press({540.0f, 960.0f});
  scene.Step();
  InputOf(w).Move({800.0f, 1200.0f});
  scene.Step(3);
  InputOf(w).Release();
  scene.Step();
  EXPECT_EQ(scene.camera->transform().position(), before);
  EXPECT_EQ(scene.drag->_dragStartPosition, glm::vec3(0.0f));
}

TEST(CameraDragController, PressThatBeganOnTheHudNeverDragsTheIsland) {
  PlanningGridScene scene;
  World& w = scene.world();
  // A button-sized panel at the top of the screen, the rest of the screen the island.
  Entity& hud = w.Create("HudButton", &scene.blockingPanel->transform().parent()->entity().transform());
  UIRect& rect = hud.Add<UIRect>();
  rect.anchorMin = rect.anchorMax = glm::vec2(0.5f, 1.0f);
  rect.pivot = glm::vec2(0.5f, 1.0f);
  rect.sizeBeyondAnchors = glm::vec2(300.0f, 150.0f);
  hud.Add<UIImage>();
  const glm::vec3 before = scene.camera->transform().position();

  // Pressed on the button, slid down across the island, released there.
  InputOf(w).Press({540.0f, 1850.0f});
  scene.Step();
  for (float y = 1700.0f; y >= 700.0f; y -= 100.0f) {
    InputOf(w).Move({560.0f, y});
    scene.Step();
    EXPECT_EQ(scene.camera->transform().position(), before) << "at " << y;
  }
  InputOf(w).Release();
  scene.Step();

  // A press that begins on the island drags it.
  InputOf(w).Press({540.0f, 900.0f});
  scene.Step();
  InputOf(w).Move({540.0f, 700.0f});
  scene.Step();
  EXPECT_GT(glm::distance(scene.camera->transform().position(), before), 0.1f);
}

TEST(CameraDragController, WheelZoomsAboutThePointerBetweenTheWholeGridAndThreeCells) {
  PlanningGridScene scene;
  World& w = scene.world();
  const float framed = scene.drag->framedSize();
  const glm::vec2 pointer(700.0f, 1100.0f);
  const glm::vec3 under = WaterUnder(scene, pointer);
  InputOf(w).Move(pointer);
  InputOf(w).Scroll(2.0f);
  scene.Step();
  EXPECT_NEAR(scene.camera->orthographicSize, framed / (1.15f * 1.15f), 1e-4f);
  const glm::vec3 after = WaterUnder(scene, pointer);
  EXPECT_NEAR(after.x, under.x, 1e-3f);
  EXPECT_NEAR(after.z, under.z, 1e-3f);
  EXPECT_EQ(scene.camera->transform().position().y, scene.drag->_sartPos.y) << "the height stays";

  // In all the way: three cells across the narrower side of the screen, no closer.
  InputOf(w).Scroll(50.0f);
  scene.Step();
  EXPECT_NEAR(scene.camera->orthographicSize, 1.5f * 1920.0f / 1080.0f, 1e-4f);
  EXPECT_NEAR(scene.camera->orthographicSize, scene.drag->closestSize(), 1e-6f);
  // Out all the way: the whole grid, no farther.
  InputOf(w).Scroll(-80.0f);
  scene.Step();
  EXPECT_EQ(scene.camera->orthographicSize, framed);

  // Over the UI the wheel does nothing.
  scene.blockingPanel->SetActive(true);
  InputOf(w).Scroll(3.0f);
  scene.Step();
  EXPECT_EQ(scene.camera->orthographicSize, framed);
}

TEST(CameraDragController, PinchZoomsAboutTheFingersMiddleAndTheDragGoesOnAfterIt) {
  PlanningGridScene scene;
  World& w = scene.world();
  const float framed = scene.drag->framedSize();
  const glm::vec2 middle(540.0f, 1000.0f);
  const glm::vec3 under = WaterUnder(scene, middle);
  InputOf(w).Press(middle - glm::vec2(100.0f, 0.0f));
  InputOf(w).PressSecond(middle + glm::vec2(100.0f, 0.0f));
  scene.Step();
  for (float half = 110.0f; half <= 150.0f; half += 10.0f) {
    InputOf(w).Move(middle - glm::vec2(half, 0.0f));
    InputOf(w).MoveSecond(middle + glm::vec2(half, 0.0f));
    scene.Step();
  }
  // The fingers spread to 1.5 times their distance: the view shows two thirds as much.
  EXPECT_NEAR(scene.camera->orthographicSize, framed / 1.5f, 1e-3f);
  const glm::vec3 stayed = WaterUnder(scene, middle);
  EXPECT_NEAR(stayed.x, under.x, 1e-3f);
  EXPECT_NEAR(stayed.z, under.z, 1e-3f);

  // The second finger lifts; the first drags on from where it is, without a jump.
  InputOf(w).ReleaseSecond();
  const glm::vec2 first = middle - glm::vec2(150.0f, 0.0f);
  const glm::vec3 grabbed = WaterUnder(scene, first);
  scene.Step();
  InputOf(w).Move(first + glm::vec2(0.0f, -120.0f));
  scene.Step();
  const glm::vec3 followed = WaterUnder(scene, first + glm::vec2(0.0f, -120.0f));
  EXPECT_NEAR(followed.x, grabbed.x, 1e-3f);
  EXPECT_NEAR(followed.z, grabbed.z, 1e-3f);
  InputOf(w).Release();
  scene.Step();

  // A pinch whose first finger came down on the UI zooms nothing.
  const float size = scene.camera->orthographicSize;
  scene.blockingPanel->SetActive(true);
  InputOf(w).Press(middle);
  InputOf(w).PressSecond(middle + glm::vec2(50.0f, 0.0f));
  scene.Step();
  scene.blockingPanel->SetActive(false);
  InputOf(w).MoveSecond(middle + glm::vec2(300.0f, 0.0f));
  scene.Step(2);
  EXPECT_EQ(scene.camera->orthographicSize, size);
}

TEST(CameraDragController, FrameAllShowsTheWholeGridAgain) {
  PlanningGridScene scene;
  World& w = scene.world();
  const glm::vec3 framing = scene.camera->transform().position();
  const float framed = scene.camera->orthographicSize;
  InputOf(w).Move({300.0f, 500.0f});
  InputOf(w).Scroll(4.0f);
  scene.Step();
  InputOf(w).Press({540.0f, 960.0f});
  scene.Step();
  InputOf(w).Move({800.0f, 1300.0f});
  scene.Step();
  InputOf(w).Release();
  scene.Step();
  ASSERT_LT(scene.camera->orthographicSize, framed);
  ASSERT_GT(glm::distance(scene.camera->transform().position(), framing), 0.1f);

  scene.drag->FrameAll();
  EXPECT_EQ(scene.camera->orthographicSize, framed);
  ExpectNear(scene.camera->transform().position(), framing);
}

// Zoomed in all the way, every cell of every stage's grid can still be dragged into view.
TEST(CameraDragController, ZoomedInEveryCellOfTheGridIsWithinReach) {
  for (int32_t stage = 0; stage <= 7; ++stage) {
    SCOPED_TRACE(stage);
    PlanningGridOptions options;
    options.stage = stage;
    // As in the game: the controller takes its range from the grid of the stored stage.
    options.cameraAfterGrid = true;
    PlanningGridScene scene(options);
    World& w = scene.world();
    const glm::vec2 centre(540.0f, 960.0f);
    InputOf(w).Move(centre);
    InputOf(w).Scroll(100.0f);
    scene.Step();
    const int32_t n = scene.selector->gridSize;
    for (const glm::ivec2 cell :
         {glm::ivec2(0, 0), glm::ivec2(n - 1, 0), glm::ivec2(0, n - 1), glm::ivec2(n - 1, n - 1)}) {
      // Strokes from the cell's point toward the middle of the screen, as a player pulls it in, until
      // it is near the middle.
      for (int stroke = 0; stroke < 60; ++stroke) {
        const glm::vec2 at = scene.ScreenOfCell(cell.x, cell.y);
        if (glm::distance(at, centre) < 100.0f) break;
        const glm::vec2 from =
            centre + glm::clamp(at - centre, glm::vec2(-400.0f, -800.0f), glm::vec2(400.0f, 800.0f));
        InputOf(w).Press(from);
        scene.Step();
        InputOf(w).Move(from + (centre - from) * 0.5f);
        scene.Step();
        InputOf(w).Release();
        scene.Step();
      }
      EXPECT_LT(glm::distance(scene.ScreenOfCell(cell.x, cell.y), centre), 100.0f) << cell.x << "," << cell.y;
    }
  }
}

TEST(CameraDragController, RebuildJumpsBackToTheNewFramingAndTakesTheNewGridsRange) {
  PlanningGridScene scene;
  World& w = scene.world();
  InputOf(w).Press({540.0f, 960.0f});
  scene.Step();
  InputOf(w).Move({700.0f, 1100.0f});
  scene.Step();
  InputOf(w).Release();
  scene.Step();
  ASSERT_GT(glm::distance(scene.camera->transform().position(), scene.drag->_sartPos), 0.1f);

  scene.selector->UpdateGridSize(6);

  const glm::vec3 framing = glm::vec3(2.5f, 0.0f, 2.5f) + kOffset;
  ExpectNear(scene.camera->transform().position(), framing);
  ExpectNear(scene.drag->_sartPos, framing);
  EXPECT_NEAR(scene.drag->maxDistanceFromCenter, 7.5f, 1e-6f);
}

TEST(CameraDragController, WithoutGridSelectorFramesButNeverDrags) {
  World w;
  Entity& water = w.Create("Water");
  water.SetLayer(kWaterLayer);
  water.Add<BoxCollider>(glm::vec3(400.0f, 0.1f, 400.0f));
  Entity& cameraObject = w.Create("SceneCamera");
  cameraObject.SetTag("SceneCamera");
  Camera& camera = cameraObject.Add<Camera>();
  camera.orthographic = true;
  LogCapture log;
  CameraDragController& drag = cameraObject.Add<CameraDragController>();
  EXPECT_TRUE(log.ContainsError("GridCellSelector not found in scene!"));
  EXPECT_EQ(drag.maxDistanceFromCenter, 0.0f);

  drag.PositionCamera(&camera, 4, 1.0f, 55.0f, 15.0f);
  ExpectNear(cameraObject.transform().position(), glm::vec3(1.5f, 0.0f, 1.5f) + kOffset);
  const glm::vec3 before = cameraObject.transform().position();
  InputOf(w).Press({540.0f, 960.0f});
  w.Step(testing::kGridFrame);
  InputOf(w).Move({900.0f, 1500.0f});
  w.Step(testing::kGridFrame);
  EXPECT_EQ(cameraObject.transform().position(), before);
}

}  // namespace
}  // namespace sky
