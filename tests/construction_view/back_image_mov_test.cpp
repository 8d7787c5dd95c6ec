/*
 * Checks that a backdrop is shifted sideways once, in its first step, by an amount that follows
 * from the world's seed.
 */
#include "construction_view/back_image_mov.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/world.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr glm::vec3 kStart{4.0f, -2.0f, 30.0f};

// Each call builds its own world, so equal arguments must give equal results. Returns the place
// after the first step, once ten more have left it unchanged.
glm::vec3 ShiftedOnce(uint64_t seed, float m) {
  World world(WorldConfig{seed});
  Entity& object = world.Create("Backdrop");
  object.transform().SetPosition(kStart);
  object.Add<BackImageMov>().m = m;
  world.Step(kFrame);
  const glm::vec3 first = object.transform().position();
  for (int i = 0; i < 10; ++i) world.Step(kFrame);
  EXPECT_EQ(object.transform().position(), first);  // once, at the start of the scene
  return first;
}

TEST(BackImageMov, NoRangeLeavesTheObjectInPlace) {
  EXPECT_EQ(ShiftedOnce(1, 0.0f), kStart);
}

TEST(BackImageMov, ShiftsSidewaysOnlyAndWithinTheRange) {
  std::set<float> shifts;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    const glm::vec3 p = ShiftedOnce(seed, 2.5f);
    EXPECT_LE(std::fabs(p.x - kStart.x), 2.5f);
    EXPECT_EQ(p.y, kStart.y);
    EXPECT_EQ(p.z, kStart.z);
    shifts.insert(p.x);
  }
  // Twelve seeds must give at least seven different shifts, which rules out a fixed one but allows
  // some to coincide.
  EXPECT_GT(shifts.size(), 6u);
  // The same seed gives the same shift.
  EXPECT_EQ(ShiftedOnce(7, 2.5f), ShiftedOnce(7, 2.5f));
}

}  // namespace
}  // namespace sky
