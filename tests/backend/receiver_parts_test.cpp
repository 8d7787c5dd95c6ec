#include "backend/receiver_parts.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace sky {
namespace {

// A phone-shaped view from above and behind the origin, looking at it, over a wide flat ground.
struct View {
  glm::ivec2 viewport{540, 960};
  glm::vec3 eye{0.0f, 8.0f, -14.0f};
  glm::vec3 target{0.0f};
  glm::mat4 projection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 500.0f);
  glm::mat4 viewProjection = projection * glm::lookAt(eye, target, glm::vec3(0, 1, 0));
  glm::vec3 forward = glm::normalize(target - eye);
  Bounds ground{glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(200.0f, 0.5f, 200.0f)};
  glm::vec3 light = glm::normalize(glm::vec3(-0.35f, -0.85f, -0.4f));

  bool OnScreen(glm::vec3 point, glm::vec2* pixel) const {
    return ReceiverParts::Project(point, viewProjection, viewport, pixel) && pixel->x >= 0 && pixel->y >= 0 &&
           pixel->x < static_cast<float>(viewport.x) && pixel->y < static_cast<float>(viewport.y);
  }
  // Where the light through a point meets the ground's top.
  glm::vec3 ShadowOf(glm::vec3 p) const { return p + light * (p.y / -light.y); }
};

bool Inside(const std::vector<ReceiverParts::Rect>& rects, glm::vec2 pixel) {
  for (const ReceiverParts::Rect& r : rects)
    if (r.Contains(pixel)) return true;
  return false;
}

TEST(ReceiverParts, ShadowsOnTheGroundLieInTheRectsAndOpenGroundOutside) {
  const View v;
  const std::vector<Bounds> casters = {Bounds({0, 1, 0}, {1, 1, 1}), Bounds({6, 3, 4}, {0.5f, 0.5f, 0.5f})};
  const auto rects =
      ReceiverParts::ShadowRects(casters, v.light, v.ground, 0.05f, v.viewProjection, v.viewport);
  ASSERT_FALSE(rects.empty());
  int seen = 0;
  for (const Bounds& c : casters)
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner =
          c.center + c.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      glm::vec2 pixel;
      if (!v.OnScreen(v.ShadowOf(corner), &pixel)) continue;
      ++seen;
      EXPECT_TRUE(Inside(rects, pixel)) << "the shadow of " << corner.x << "," << corner.y << "," << corner.z;
    }
  EXPECT_GT(seen, 8);
  // Ground on the sunny side of the casters, and far behind them, gets no shadow part.
  for (const glm::vec3 open : {glm::vec3(3, 0, -5), glm::vec3(-8, 0, 20), glm::vec3(12, 0, 30)}) {
    glm::vec2 pixel;
    ASSERT_TRUE(v.OnScreen(open, &pixel));
    EXPECT_FALSE(Inside(rects, pixel)) << open.x << "," << open.z;
  }
}

TEST(ReceiverParts, CastersThatCannotShadeTheReceiverGiveNoRect) {
  const View v;
  struct Case {
    const char* what;
    Bounds caster;
  };
  const Case cases[] = {
      {"below the receiver", Bounds({0, -5, 0}, {1, 1, 1})},
      {"its shadow lands beside the receiver", Bounds({300, 2, 0}, {1, 1, 1})},
      {"behind the eye, shadow and all", Bounds({0, 1, -40}, {1, 1, 1})},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(ReceiverParts::ShadowRects({c.caster}, v.light, v.ground, 0.05f, v.viewProjection, v.viewport)
                    .empty())
        << c.what;
}

TEST(ReceiverParts, LevelLightOrASweepPastTheEyeReachTheScreenEdge) {
  const View v;
  const auto level = ReceiverParts::ShadowRects({Bounds({0, 1, 0}, {1, 1, 1})}, glm::vec3(1, 0, 0), v.ground,
                                                0.0f, v.viewProjection, v.viewport);
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0].width, v.viewport.x);
  EXPECT_EQ(level[0].height, v.viewport.y);
  // A caster behind the eye throws its shadow forward under the view: the part behind the eye is
  // cut off where it crosses the eye's plane, so the rectangle runs off the bottom of the screen, and
  // it ends well below the top, where the shadow ends.
  const auto past = ReceiverParts::ShadowRects({Bounds({0, 3, -20}, {0.5f, 2.5f, 0.5f})},
                                               glm::normalize(glm::vec3(0, -0.4f, 1)), v.ground, 0.0f,
                                               v.viewProjection, v.viewport);
  ASSERT_EQ(past.size(), 1u);
  EXPECT_EQ(past[0].y, 0);
  EXPECT_GT(past[0].height, 0);
  EXPECT_LT(past[0].height, v.viewport.y / 2);
}

TEST(ReceiverParts, ManyCastersAreMergedIntoAFewRectsThatStillHoldEveryShadow) {
  const View v;
  std::vector<Bounds> casters;
  for (int x = -4; x <= 4; ++x)
    for (int z = -2; z <= 4; ++z) casters.emplace_back(glm::vec3(3.0f * x, 0.5f, 3.0f * z), glm::vec3(0.3f));
  ASSERT_LE(casters.size(), ReceiverParts::kMaxCasters);
  const auto rects =
      ReceiverParts::ShadowRects(casters, v.light, v.ground, 0.05f, v.viewProjection, v.viewport);
  EXPECT_LE(rects.size(), ReceiverParts::kMaxRects);
  for (const Bounds& c : casters) {
    glm::vec2 pixel;
    if (!v.OnScreen(v.ShadowOf(c.center + glm::vec3(0, c.extents.y, 0)), &pixel)) continue;
    EXPECT_TRUE(Inside(rects, pixel));
  }
}

TEST(ReceiverParts, FarRectHoldsEveryPointOfTheReceiverBeyondTheDistance) {
  // The phone's view from above, and a wide view along the ground, where the corners of the view
  // see points much farther off than their depth.
  View wide;
  wide.viewport = {800, 800};
  wide.eye = {0.0f, 1.5f, 0.0f};
  wide.target = {0.0f, 1.0f, 10.0f};
  wide.projection = glm::perspective(glm::radians(100.0f), 1.0f, 0.3f, 500.0f);
  wide.viewProjection = wide.projection * glm::lookAt(wide.eye, wide.target, glm::vec3(0, 1, 0));
  wide.forward = glm::normalize(wide.target - wide.eye);
  wide.ground = Bounds(glm::vec3(0.0f, -0.005f, 0.0f), glm::vec3(200.0f, 0.005f, 200.0f));  // a thin one
  const float distance = 45.0f;
  for (const View& v : {View(), wide}) {
    const ReceiverParts::Rect far = ReceiverParts::FarRect(v.ground, v.eye, v.forward, v.projection,
                                                           v.viewProjection, distance, v.viewport);
    ASSERT_FALSE(far.empty());
    int beyond = 0, nearer = 0;
    for (float x = -200.0f; x <= 200.0f; x += 1.0f)
      for (float z = -200.0f; z <= 200.0f; z += 1.0f) {
        const glm::vec3 p(x, 0.0f, z);
        glm::vec2 pixel;
        if (!v.OnScreen(p, &pixel)) continue;
        if (glm::distance(p, v.eye) > distance) {
          ++beyond;
          EXPECT_TRUE(far.Contains(pixel)) << x << "," << z;
        } else {
          nearer += !far.Contains(pixel);
        }
      }
    EXPECT_GT(beyond, 100);
    EXPECT_GT(nearer, 20) << "the near ground lies outside it";
    const Bounds nearBox(glm::vec3(0, 0.5f, 5), glm::vec3(3.0f));
    EXPECT_TRUE(ReceiverParts::FarRect(nearBox, v.eye, v.forward, v.projection, v.viewProjection, distance,
                                       v.viewport)
                    .empty());
  }
}

TEST(ReceiverParts, ClumpsOfAMeshAreItsSeparateGroups) {
  // Three groups: two small ones far apart and one that straddles a cell border.
  const std::vector<glm::vec3> positions = {{-10, 0, -10},     {-9.5f, 2, -9.5f}, {10, 0, 10},
                                            {10.5f, 1, 10.2f}, {1.8f, 0, 0.5f},   {2.3f, 1.5f, 0.7f}};
  Bounds whole(positions[0], glm::vec3(0.0f));
  for (const glm::vec3& p : positions) whole.Encapsulate(p);
  const auto clumps = ReceiverParts::Clumps(positions, whole);
  ASSERT_EQ(clumps.size(), 3u);
  for (const glm::vec3& p : positions) {
    int holding = 0;
    for (const Bounds& b : clumps)
      holding += glm::all(glm::lessThanEqual(glm::abs(p - b.center), b.extents + 1e-4f));
    EXPECT_EQ(holding, 1) << p.x << "," << p.z;
  }
  // Too many groups: the mesh's whole box.
  std::vector<glm::vec3> scattered;
  for (size_t i = 0; i <= ReceiverParts::kMaxClumps; ++i)
    scattered.emplace_back(10.0f * static_cast<float>(i), 0, 0);
  const auto one = ReceiverParts::Clumps(scattered, whole);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].center, whole.center);
}

}  // namespace
}  // namespace sky
