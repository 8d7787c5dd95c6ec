/*
 * Checks an axis-aligned box held as a centre and half sizes: how it grows, what it contains, and
 * what box results when a matrix moves it. Transformed is tested twice, first against hand-worked
 * boxes and then against a brute-force box grown corner by corner with Encapsulate, so the second
 * check leans on the growth rules of the first test. Trs builds the matrices for both, and
 * ExpectNear absorbs float rounding.
 */
#include "platform/math/bounds.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/math/motion.h"

namespace sky {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

// The scale acts on a point first, then the rotation, then the move. With scale 2, a quarter turn
// about Z and a move of 10 along X, (0, 1, 0) becomes (0, 2, 0), then (-2, 0, 0), then (8, 0, 0).
glm::mat4 Trs(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) *
         glm::scale(glm::mat4(1.0f), scale);
}

TEST(Bounds, EncapsulatingGrowsFromAZeroBoxThatKeepsItsStart) {
  // The framing box starts at a point with size zero and takes in mesh drawer boxes.
  Bounds box(glm::vec3(1, 2, 3), glm::vec3(0));
  box.Encapsulate(glm::vec3(4, -1, 3));
  ExpectNear(box.Min(), {1, -1, 3});
  ExpectNear(box.Max(), {4, 2, 3});
  ExpectNear(box.center, {2.5f, 0.5f, 3});
  ExpectNear(box.Size(), {3, 3, 0});

  // The second argument is half sizes, so this box spans z from 8 to 12 and x from -0.5 to 0.5.
  // Only min x and max z move.
  box.Encapsulate(Bounds(glm::vec3(0, 0, 10), glm::vec3(0.5f, 1, 2)));
  ExpectNear(box.Min(), {-0.5f, -1, 3});
  ExpectNear(box.Max(), {4, 2, 12});
  EXPECT_TRUE(box.Contains(glm::vec3(1, 2, 3)));

  const Bounds before = box;
  box.Encapsulate(glm::vec3(1, 0, 5));                           // already inside
  box.Encapsulate(Bounds(glm::vec3(2, 0, 6), glm::vec3(0.1f)));  // so is this
  EXPECT_EQ(box, before);
}

TEST(Bounds, MinMaxAndContainsIncludeTheFaces) {
  // Min and max z are both 2, so the box is flat, yet it must still contain points lying exactly
  // in its plane.
  const Bounds box = Bounds::FromMinMax(glm::vec3(-1, 0, 2), glm::vec3(3, 4, 2));
  ExpectNear(box.center, {1, 2, 2});
  ExpectNear(box.extents, {2, 2, 0});
  ExpectNear(box.Size(), {4, 4, 0});
  EXPECT_TRUE(box.Contains(glm::vec3(1, 2, 2)));
  EXPECT_TRUE(box.Contains(glm::vec3(3, 0, 2)));
  EXPECT_FALSE(box.Contains(glm::vec3(3.01f, 0, 2)));
  EXPECT_FALSE(box.Contains(glm::vec3(1, 2, 2.01f)));
}

TEST(Bounds, TransformedBoxIsTheWorldBoxOfTheMovedLocalBox) {
  struct Case {
    const char* what;
    Bounds local;
    glm::mat4 localToWorld;
    Bounds expected;
  };
  // Turned extents add up the absolute share of each local axis: the eighth turn gives 0.5 *
  // 0.7071 + 0.5 * 0.7071 = 0.7071 in x and y. Taking absolute values also keeps the mirrored
  // case's z extent at +1.
  const Case cases[] = {
      {"identity", {{1, 2, 3}, {0.5f, 1, 1.5f}}, glm::mat4(1.0f), {{1, 2, 3}, {0.5f, 1, 1.5f}}},
      {"moved",
       {{0, 0, 0}, {1, 1, 1}},
       Trs({5, 0, -2}, glm::quat(1, 0, 0, 0), glm::vec3(1)),
       {{5, 0, -2}, {1, 1, 1}}},
      {"scaled, one axis mirrored",
       {{1, 1, 1}, {1, 1, 1}},
       Trs({0, 0, 0}, glm::quat(1, 0, 0, 0), {2, 3, -1}),
       {{2, 3, -1}, {2, 3, 1}}},
      {"quarter turn about Y",
       {{0, 0, 0}, {1, 2, 3}},
       Trs({0, 0, 0}, Euler(0, 90, 0), glm::vec3(1)),
       {{0, 0, 0}, {3, 2, 1}}},
      {"eighth turn about Z",
       {{0, 0, 0}, {0.5f, 0.5f, 0.5f}},
       Trs({0, 0, 0}, Euler(0, 0, 45), glm::vec3(1)),
       {{0, 0, 0}, {0.70710678f, 0.70710678f, 0.5f}}},
      // Block mesh centred 1 above its pivot, doubled, tipped onto its side, then moved.
      {"scaled, turned and moved off-centre box",
       {{0, 1, 0}, {0.5f, 1, 0.5f}},
       Trs({10, 0, 0}, Euler(0, 0, 90), glm::vec3(2)),
       {{8, 0, 0}, {2, 1, 1}}},
  };
  for (const Case& c : cases) {
    const Bounds world = c.local.Transformed(c.localToWorld);
    SCOPED_TRACE(c.what);
    ExpectNear(world.center, c.expected.center);
    ExpectNear(world.extents, c.expected.extents);
  }
}

TEST(Bounds, TransformedBoxIsTheTightestBoxAroundTheEightCorners) {
  const Bounds local(glm::vec3(0.3f, -1, 2), glm::vec3(1, 0.25f, 2));
  const glm::mat4 m = Trs({-4, 7, 1}, Euler(30, 40, 50), {1.5f, 0.5f, 2});
  // The seed has to be a real corner. A box started at the origin would keep the origin inside and
  // come out too large.
  Bounds corners(glm::vec3(m * glm::vec4(local.Min(), 1)), glm::vec3(0));
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the side on x, y and z, so i = 5 gives (1, -1, 1).
    const glm::vec3 sign(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    corners.Encapsulate(glm::vec3(m * glm::vec4(local.center + sign * local.extents, 1)));
  }
  const Bounds world = local.Transformed(m);
  ExpectNear(world.Min(), corners.Min(), 1e-4f);
  ExpectNear(world.Max(), corners.Max(), 1e-4f);
}

}  // namespace
}  // namespace sky
