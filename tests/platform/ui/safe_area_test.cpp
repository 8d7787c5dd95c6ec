/*
 * Checks that the safe area is the screen rectangle cut down by four settable insets, with y
 * counted upward from the bottom edge.
 */
#include "platform/ui/safe_area.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/world.h"

namespace sky {
namespace {

TEST(SafeArea, IsTheScreenLessItsInsets) {
  World world(WorldConfig{1, {1080.0f, 1920.0f}});
  SafeArea& safe = world.System<SafeArea>();
  EXPECT_EQ(safe.rect(), (Rect{{0.0f, 0.0f}, {1080.0f, 1920.0f}}));
  safe.left = 90.0f;
  safe.top = 100.0f;
  safe.bottom = 48.0f;
  EXPECT_EQ(safe.rect(), (Rect{{90.0f, 48.0f}, {990.0f, 1772.0f}}));
}

// Insets of 1600 across a 1080 screen leave width 0, and NaN or negative insets count as 0, so the
// height stays 1920.
TEST(SafeArea, BadInsetsNeverGiveANegativeRectangle) {
  World world(WorldConfig{1, {1080.0f, 1920.0f}});
  SafeArea& safe = world.System<SafeArea>();
  safe.left = 800.0f;
  safe.right = 800.0f;
  safe.top = std::numeric_limits<float>::quiet_NaN();
  safe.bottom = -50.0f;
  const Rect r = safe.rect();
  EXPECT_EQ(r.size.x, 0.0f);
  EXPECT_EQ(r.size.y, 1920.0f);
  EXPECT_EQ(r.min.y, 0.0f);
}

}  // namespace
}  // namespace sky
