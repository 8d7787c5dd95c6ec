/*
 * Checks the matrix that fits a directional light's shadow map around a slice of the camera's view
 * and the casters near it. Each test cuts a slice between two depths with ViewSlice; two of them
 * pass its eight corners on to LightViewProjection and measure the result in the light's clip
 * space.
 */
#include "backend/shadow_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/render/camera.h"

namespace sky {
namespace {

// Divides by w, so the result can be held against the -1 to 1 range on each axis.
glm::vec3 Clip(const glm::mat4& m, glm::vec3 p) {
  const glm::vec4 c = m * glm::vec4(p, 1.0f);
  return glm::vec3(c) / c.w;
}

class ShadowFitView : public ::testing::Test {
 protected:
  ShadowFitView() {
    Entity& eye = world.Create("Camera");
    eye.transform().SetPositionAndRotation({0, 8, -20}, Euler(15, 0, 0));
    camera = &eye.Add<Camera>();
  }
  World world;
  Camera* camera = nullptr;
  // Points the way the light travels, so a caster's top is nearer the light than its foot.
  const glm::vec3 sun = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.3f));
};

TEST_F(ShadowFitView, SliceCornersAndCastersFitTheLightsVolume) {
  for (bool orthographic : {false, true}) {
    camera->orthographic = orthographic;
    const auto slice = ShadowFit::ViewSlice(*camera, 1.0f, 40.0f);
    // A tall caster that stands partly outside the slice, toward the sun.
    const Bounds casters = Bounds::FromMinMax({-3, -1, 0}, {3, 60, 6});
    const glm::mat4 light = ShadowFit::LightViewProjection(slice, casters, sun, 1024);
    for (const glm::vec3& corner : slice) {
      const glm::vec3 c = Clip(light, corner);
      EXPECT_LE(std::abs(c.x), 1.0f + 1e-3f);
      EXPECT_LE(std::abs(c.y), 1.0f + 1e-3f);
      EXPECT_LE(std::abs(c.z), 1.0f + 1e-3f);
    }
    // Depth -1 is the near end of the light's volume. The caster's top, at y 60, rises well above
    // the slice, so fitting the slice alone could clip it.
    EXPECT_GE(Clip(light, {0, 60, 3}).z, -1.0f) << "the caster's top is not cut off toward the light";
  }
}

TEST_F(ShadowFitView, SliceCornersLieOnTheViewsEdgesAtTheirDepths) {
  const auto slice = ShadowFit::ViewSlice(*camera, 2.0f, 30.0f);
  for (size_t i = 0; i < 8; ++i) {
    const glm::vec3 screen = camera->ScreenPointOf(slice[i]);
    // The first four corners belong to the near depth and the last four to the far one.
    EXPECT_NEAR(screen.z, i < 4 ? 2.0f : 30.0f, 1e-3f);
    EXPECT_TRUE(std::abs(screen.x) < 0.5f || std::abs(screen.x - 1080.0f) < 0.5f) << screen.x;
    EXPECT_TRUE(std::abs(screen.y) < 0.5f || std::abs(screen.y - 1920.0f) < 0.5f) << screen.y;
  }
}

TEST_F(ShadowFitView, SmallCameraMovesShiftTheMapByWholeTexels) {
  const Bounds casters = Bounds::FromMinMax({-1, 0, -1}, {1, 2, 1});
  const glm::mat4 before =
      ShadowFit::LightViewProjection(ShadowFit::ViewSlice(*camera, 1, 40), casters, sun, 1024);
  camera->transform().SetPosition(camera->transform().position() + glm::vec3(0.013f, 0.021f, 0.0f));
  const glm::mat4 after =
      ShadowFit::LightViewProjection(ShadowFit::ViewSlice(*camera, 1, 40), casters, sun, 1024);
  // A fixed world point lands on the same spot within its texel, so shadow edges do not crawl.
  for (const glm::vec3 p : {glm::vec3(0, 1, 0), glm::vec3(4, 0, 9)}) {
    // Clip space is 2 wide over 1024 texels, so half the difference times 1024 is the shift in
    // texels. Depth is dropped, as it does not affect which texel is hit. Using two points also
    // exposes a change of scale, which would shift them by different amounts.
    const glm::vec2 shift = (glm::vec2(Clip(after, p)) - glm::vec2(Clip(before, p))) * 0.5f * 1024.0f;
    EXPECT_NEAR(shift.x, std::round(shift.x), 1e-2f);
    EXPECT_NEAR(shift.y, std::round(shift.y), 1e-2f);
  }
}

}  // namespace
}  // namespace sky
