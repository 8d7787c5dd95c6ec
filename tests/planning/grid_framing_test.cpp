/*
 * Checks how the planning camera is fitted to the square grid: as large as the screen's width and
 * a vertical pixel band allow, and centred in both. One test applies the computed fit to a real
 * camera and projects the grid's corners back to pixels, so it judges the result without repeating
 * the formula. The other compares the fits for unusable bands with the whole-screen fit.
 */
#include "planning/grid_framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/render/camera.h"

namespace sky {
namespace {

// The planning camera's pose: 10 units from the grid centre, 55 degrees up, swung by 15.
struct Pose {
  glm::vec3 base;
  glm::quat rotation;
};
Pose PlanningPose(glm::vec3 centre) {
  // At distance 10 the height is 10 sin 55 = 8.1915 and the ground distance 10 cos 55 = 5.7358,
  // which the swing of 15 splits into 1.4845 along x and 5.5404 along z.
  const glm::vec3 base = centre + glm::vec3(-1.4845f, 8.1915f, -5.5404f);
  return {base, LookRotation(centre - base)};
}

TEST(GridFraming, SquareFillsTheWidthOrTheBandAndSitsInTheBandsMiddle) {
  struct Case {
    const char* what;
    glm::vec2 screen;
    GridFraming::Band band;
    float halfExtent;
  };
  // From this pose the projected square is sin 55 = 0.82 times as high as it is wide. The band is
  // therefore the limit only in landscape, where 360 / 1920 = 0.19; the other cases fill the
  // width, for example 1000 / 1080 = 0.93.
  const Case cases[] = {
      {"phone, whole screen", {1080, 1920}, {0, 1920}, 3.0f},
      {"phone between the HUD rows", {1080, 1920}, {560, 1560}, 3.0f},
      {"small phone, large grid", {540, 960}, {200, 780}, 6.5f},
      {"tall phone", {1440, 3200}, {500, 2700}, 4.0f},
      {"tablet", {1536, 2048}, {380, 1700}, 5.0f},
      {"landscape", {1920, 1080}, {360, 720}, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    world.SetScreenSize(c.screen);
    Camera& camera = world.Create("Camera").Add<Camera>();
    camera.orthographic = true;
    const glm::vec3 centre(2.0f, 0.0f, 2.0f);
    const Pose pose = PlanningPose(centre);
    const GridFraming::Fit fit =
        GridFraming::Square(c.halfExtent, pose.rotation, pose.base, c.screen, c.band);
    camera.orthographicSize = fit.orthographicSize;
    camera.transform().SetPosition(fit.position);
    camera.transform().SetRotation(pose.rotation);
    // The camera keeps its height.
    EXPECT_NEAR(fit.position.y, pose.base.y, 1e-4f);

    glm::vec2 low(1e9f), high(-1e9f);
    // An orthographic projection keeps straight edges straight, so the four corners alone bound
    // the whole square on screen.
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
      const glm::vec3 p = camera.ScreenPointOf(centre + glm::vec3(corner.x, 0.0f, corner.y) * c.halfExtent);
      low = glm::min(low, glm::vec2(p));
      high = glm::max(high, glm::vec2(p));
    }
    // Inside the screen's width and the band,
    EXPECT_GE(low.x, -0.5f);
    EXPECT_LE(high.x, c.screen.x + 0.5f);
    EXPECT_GE(low.y, c.band.bottom - 0.5f);
    EXPECT_LE(high.y, c.band.top + 0.5f);
    // as large as they allow: it touches both sides of one of them,
    const bool fillsWidth = high.x - low.x > c.screen.x - 1.0f;
    const bool fillsBand = high.y - low.y > c.band.top - c.band.bottom - 1.0f;
    EXPECT_TRUE(fillsWidth || fillsBand);
    // and in the middle of both.
    EXPECT_NEAR((low.x + high.x) * 0.5f, c.screen.x * 0.5f, 0.5f);
    EXPECT_NEAR((low.y + high.y) * 0.5f, (c.band.bottom + c.band.top) * 0.5f, 0.5f);
  }
}

TEST(GridFraming, UnusableBandOrScreenFramesOnTheWholeScreen) {
  const Pose pose = PlanningPose(glm::vec3(1.5f, 0.0f, 1.5f));
  const glm::vec2 screen(1080, 1920);
  const GridFraming::Fit whole = GridFraming::Square(3.0f, pose.rotation, pose.base, screen, {0, 1920});
  // 100 pixels high, top below bottom, and past both screen edges: each must give the fit of 0 to
  // 1920.
  const GridFraming::Band bands[] = {{900, 1000}, {1500, 400}, {-50, 5000}};
  for (const GridFraming::Band band : bands) {
    SCOPED_TRACE(band.bottom);
    const GridFraming::Fit fit = GridFraming::Square(3.0f, pose.rotation, pose.base, screen, band);
    EXPECT_NEAR(fit.orthographicSize, whole.orthographicSize, 1e-4f);
    EXPECT_NEAR(glm::distance(fit.position, whole.position), 0.0f, 1e-4f);
  }
  // No area at all: framed as on a square screen.
  const GridFraming::Fit none = GridFraming::Square(3.0f, pose.rotation, pose.base, {0, 0}, {0, 0});
  EXPECT_GT(none.orthographicSize, 0.0f);
  // The view axis already runs through the grid's centre, so no shift from the base is needed.
  EXPECT_NEAR(glm::distance(none.position, pose.base), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace sky
