/*
 * These tests check a camera's mapping between world points, screen points and rays by running it
 * both ways and against its own matrices. MakeCamera turns a View into a camera in the fixture's
 * world, and the tests push fractional screen points through WorldPointAt and back through
 * ScreenPointOf, RayThroughScreenPoint or the projection and view matrices. Two tests pin the axes
 * with hand-computed pixels, since a round trip alone would not notice a mirrored image. The last
 * three cover the aspect ratio, degenerate settings and the choice of the main camera.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <string>

#include "platform/core/world.h"
#include "platform/math/motion.h"

namespace sky {
namespace {

std::string Str(glm::vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Measures the straight-line distance between the two points, so the tolerance bounds the combined
// error of all three axes, not each axis by itself.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
  EXPECT_LE(glm::length(actual - expected), tolerance)
      << what << ": " << Str(actual) << " vs " << Str(expected);
}

// The flag decides how fovOrSize is read: field of view in degrees for a perspective camera, half
// the view height in world units for an orthographic one.
struct View {
  const char* name;
  bool orthographic;
  float fovOrSize;
  glm::vec3 position;
  glm::vec3 euler;
  glm::vec2 screen;
};

// Perspective and orthographic cameras, turned and untouched, on portrait, landscape and square screens.
const View kViews[] = {
    {"perspective, straight", false, 60.0f, {0, 0, 0}, {0, 0, 0}, {1080, 1920}},
    {"perspective, turned", false, 45.0f, {3, 8, -5}, {35, 20, 10}, {1920, 1080}},
    {"perspective, wide", false, 100.0f, {-2, 1, 4}, {-10, 200, 0}, {800, 800}},
    {"orthographic, planning-like", true, 3.73f, {0.02f, 8.19f, -4.04f}, {55, 15, 0}, {1080, 1920}},
    {"orthographic, turned", true, 10.0f, {5, -1, 2}, {-20, 130, 30}, {1920, 1080}},
};

// Points given in the camera's own terms: a screen point and a depth ahead of the camera.
const glm::vec3 kScreenPoints[] = {
    {0.5f, 0.5f, 1.0f},   {0.0f, 0.0f, 5.0f},     {1.0f, 1.0f, 12.0f}, {0.1f, 0.9f, 0.3f},
    {0.8f, 0.25f, 40.0f}, {0.33f, 0.66f, 250.0f}, {1.3f, -0.2f, 7.0f},  // off screen works alike
};

class CameraTest : public ::testing::Test {
 protected:
  Camera& MakeCamera(const View& view) {
    // The screen size belongs to the world, so a later call also changes the aspect of cameras
    // made earlier in the same test, unless they have an aspect of their own.
    world.SetScreenSize(view.screen);
    Entity& o = world.Create("Camera");
    o.transform().SetPosition(view.position);
    o.transform().SetRotation(Euler(view.euler));
    Camera& camera = o.Add<Camera>();
    camera.orthographic = view.orthographic;
    if (view.orthographic)
      camera.orthographicSize = view.fovOrSize;
    else
      camera.fieldOfView = view.fovOrSize;
    return camera;
  }

  World world;
};

TEST_F(CameraTest, RayThroughTheScreenPointOfAWorldPointPassesThroughIt) {
  for (const View& view : kViews) {
    Camera& camera = MakeCamera(view);
    for (const glm::vec3& s : kScreenPoints) {
      // Fractions become pixels while the depth stays in world units: {0.1, 0.9, 0.3} on a 1080 x
      // 1920 screen is pixel (108, 1728) at depth 0.3.
      const glm::vec3 screen(s.x * view.screen.x, s.y * view.screen.y, s.z);
      const glm::vec3 point = camera.WorldPointAt(screen);
      const std::string what = std::string(view.name) + " at " + Str(s);

      const glm::vec3 back = camera.ScreenPointOf(point);
      EXPECT_NEAR(back.x, screen.x, 0.05f) << what;
      EXPECT_NEAR(back.y, screen.y, 0.05f) << what;
      // The depth tolerance is relative, because float error grows with distance: 0.25 at depth
      // 250, but 0.0003 at depth 0.3.
      EXPECT_NEAR(back.z, screen.z, 1e-3f * screen.z) << what;

      const Ray ray = camera.RayThroughScreenPoint(glm::vec2(back));
      // The direction has unit length, so the dot product is the distance along the ray to the
      // spot nearest the point. If the ray passes through the point, GetPoint at that distance
      // gives the point back.
      const float along = glm::dot(point - ray.origin, ray.direction);
      const float tolerance = 1e-4f * (1.0f + along);
      ExpectNear(ray.GetPoint(along), point, tolerance, what + " off the ray");
      // The ray starts on the near plane.
      EXPECT_NEAR(camera.ScreenPointOf(ray.origin).z, camera.nearClip, 1e-4f) << what;
    }
  }
}

TEST_F(CameraTest, MatricesProjectWhereWorldToScreenPointDoes) {
  for (const View& view : kViews) {
    Camera& camera = MakeCamera(view);
    const glm::mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
    for (const glm::vec3& s : kScreenPoints) {
      const glm::vec3 point = camera.WorldPointAt(glm::vec3(s.x * view.screen.x, s.y * view.screen.y, s.z));
      const glm::vec3 expected = camera.ScreenPointOf(point);
      const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
      // Dividing by w gives -1 to 1 across the screen, and the rest shifts and scales that to
      // pixels: 0 on a width of 1080 becomes (0 + 1) * 0.5 * 1080 = 540.
      const glm::vec2 pixels = (glm::vec2(clip) / clip.w + 1.0f) * 0.5f * view.screen;
      const std::string what = std::string(view.name) + " at " + Str(s);
      EXPECT_NEAR(pixels.x, expected.x, 0.05f) << what;
      EXPECT_NEAR(pixels.y, expected.y, 0.05f) << what;
      // The eye looks down its -Z: eye depth is the distance along forward.
      EXPECT_NEAR(-(camera.viewMatrix() * glm::vec4(point, 1.0f)).z, expected.z, 1e-3f * expected.z) << what;
    }
  }
}

TEST_F(CameraTest, PerspectiveLooksAlongForwardWithScreenRightAsForwardCrossUp) {
  // With a 90 degree view on a square screen, the visible half width and half height equal the
  // depth. At depth 10 the edges lie 10 units from the centre, so the expected pixels below can be
  // worked out by hand.
  Camera& camera = MakeCamera({"", false, 90.0f, {0, 0, 0}, {0, 0, 0}, {1000, 1000}});
  struct Case {
    glm::vec3 world, screen;
  };
  const Case cases[] = {
      {{0, 0, 10}, {500, 500, 10}},     // straight ahead: the centre
      {{-10, 0, 10}, {1000, 500, 10}},  // right-handed: looking along +Z, -X is on the right
      {{10, 0, 10}, {0, 500, 10}},     {{0, 10, 10}, {500, 1000, 10}},  // up is +Y
      {{0, -5, 5}, {500, 0, 5}},
  };
  for (const Case& c : cases) ExpectNear(camera.ScreenPointOf(c.world), c.screen, 1e-3f, Str(c.world));
  const Ray centre = camera.RayThroughScreenPoint({500, 500});
  ExpectNear(centre.direction, {0, 0, 1}, 1e-6f, "centre ray");
  ExpectNear(centre.origin, {0, 0, 0.3f}, 1e-6f, "centre ray origin");
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeightAndRaysRunParallel) {
  Camera& camera = MakeCamera({"", true, 5.0f, {0, 0, -10}, {0, 0, 0}, {1080, 1920}});
  // The size fixes the height and the aspect gives the width: 5 * 1080 / 1920 = 2.8125 units to
  // either side.
  const float halfWidth = 5.0f * 1080.0f / 1920.0f;
  ExpectNear(camera.ScreenPointOf({0, 5, 0}), {540, 1920, 10}, 1e-3f, "top edge");
  ExpectNear(camera.ScreenPointOf({0, -5, 30}), {540, 0, 40}, 1e-3f, "bottom edge, any depth");
  ExpectNear(camera.ScreenPointOf({-halfWidth, 0, 0}), {1080, 960, 10}, 1e-3f, "right edge");
  for (const glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(1080, 1920), glm::vec2(200, 1500)}) {
    const Ray ray = camera.RayThroughScreenPoint(pixel);
    ExpectNear(ray.direction, {0, 0, 1}, 1e-6f, "direction");
  }
  // Screen right is -X, so the left edge lies at +halfWidth. The origin's z is the camera's -10
  // plus the near distance of 0.3.
  ExpectNear(camera.RayThroughScreenPoint({0, 0}).origin, {halfWidth, -5, -9.7f}, 1e-5f, "lower-left origin");
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
  Camera& camera = MakeCamera(kViews[0]);
  EXPECT_FLOAT_EQ(camera.aspect(), 1080.0f / 1920.0f);
  world.SetScreenSize({1920, 1080});
  EXPECT_FLOAT_EQ(camera.aspect(), 1920.0f / 1080.0f);
  camera.SetAspect(2.0f);
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  camera.SetAspect(-1.0f);  // nonsense: back to the screen
  EXPECT_FLOAT_EQ(camera.aspect(), 1920.0f / 1080.0f);
}

TEST_F(CameraTest, DegenerateSettingsGiveFiniteResults) {
  Camera& camera = MakeCamera(kViews[0]);
  world.SetScreenSize({0, 0});
  camera.fieldOfView = 0.0f;
  camera.nearClip = 0.0f;
  camera.farClip = -1.0f;
  // A point on the eye itself has depth zero, so a plain perspective divide would give infinity or
  // NaN here.
  const glm::vec3 onEye = camera.ScreenPointOf(camera.transform().position());
  EXPECT_TRUE(std::isfinite(onEye.x) && std::isfinite(onEye.y));
  const Ray ray = camera.RayThroughScreenPoint({0, 0});
  EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.y));
  const glm::mat4 p = camera.projectionMatrix();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isfinite(p[i][j]));
}

// The steps build on one another: the tag beats creation order, and then hiding the tagged
// camera's object and disabling the other camera take the candidates away one by one.
TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstShownOne) {
  EXPECT_EQ(Camera::Main(world), nullptr);
  Camera& first = MakeCamera(kViews[0]);
  Camera& tagged = MakeCamera(kViews[1]);
  EXPECT_EQ(Camera::Main(world), &first);
  tagged.entity().SetTag("SceneCamera");
  EXPECT_EQ(Camera::Main(world), &tagged);
  tagged.entity().SetActive(false);
  EXPECT_EQ(Camera::Main(world), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
}  // namespace sky
