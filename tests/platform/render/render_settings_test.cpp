/*
 * This test follows one settings object while lights are added and hidden, showing that sun()
 * looks at the world's current state on each call and returns null when no light is shown.
 */
#include "platform/render/render_settings.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/render/directional_light.h"

namespace sky {
namespace {

TEST(RenderSettings, TheSunIsTheFirstShownLightAndShinesAlongItsForward) {
  World world;
  RenderSettings& settings = world.System<RenderSettings>();
  EXPECT_EQ(settings.sun(), nullptr);
  // The disabled light is created first, so creation order alone would pick the wrong one.
  DirectionalLight& off = world.Create("Off").Add<DirectionalLight>();
  off.SetEnabled(false);
  Entity& o = world.Create("Sun");
  o.transform().SetRotation(Euler(90, 0, 0));  // pitch +90: forward turns to -Y, straight down
  DirectionalLight& sun = o.Add<DirectionalLight>();
  EXPECT_EQ(settings.sun(), &sun);
  EXPECT_LE(glm::length(sun.direction() - glm::vec3(0, -1, 0)), 1e-6f);
  o.SetActive(false);
  EXPECT_EQ(settings.sun(), nullptr);
}

}  // namespace
}  // namespace sky
