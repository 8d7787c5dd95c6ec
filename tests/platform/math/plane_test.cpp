#include "platform/math/plane.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/math/ray.h"

namespace sky {
namespace {

TEST(Plane, RaycastGivesTheWorldDistanceToTheCrossing) {
  const Plane water(glm::vec3(0, 2, 0), glm::vec3(0, 0, 0));  // the normal's length does not matter
  EXPECT_FLOAT_EQ(water.distance(), 0.0f);

  // A ray from a raised camera down toward a point on the surface; its direction is not unit length.
  const glm::vec3 camera(-1.48f, 8.19f, -5.54f);
  const glm::vec3 spot(1.5f, 0, 1.5f);
  const Ray ray(camera, (spot - camera) * 3.0f);
  EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-6f);
  const std::optional<float> enter = water.Raycast(ray);
  ASSERT_TRUE(enter.has_value());
  EXPECT_NEAR(*enter, glm::length(spot - camera), 1e-4f);
  const glm::vec3 hit = ray.GetPoint(*enter);
  EXPECT_NEAR(hit.x, spot.x, 1e-4f);
  EXPECT_NEAR(hit.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.z, spot.z, 1e-4f);
}

TEST(Plane, RaycastMissesParallelAndBackwardRays) {
  const Plane floor(glm::vec3(0, 1, 0), glm::vec3(0, -3, 0));
  EXPECT_FLOAT_EQ(floor.GetDistanceToPoint(glm::vec3(5, 1, 5)), 4.0f);
  EXPECT_FALSE(floor.Raycast(Ray(glm::vec3(0, 1, 0), glm::vec3(1, 0, 0))).has_value());  // parallel
  EXPECT_FALSE(floor.Raycast(Ray(glm::vec3(0, 1, 0), glm::vec3(0, 1, 0))).has_value());  // away
  EXPECT_FALSE(floor.Raycast(Ray(glm::vec3(0, 1, 0), glm::vec3(0))).has_value());        // no direction
  // From below, the ray still meets the plane.
  const std::optional<float> enter = floor.Raycast(Ray(glm::vec3(0, -5, 0), glm::vec3(0, 1, 0)));
  ASSERT_TRUE(enter.has_value());
  EXPECT_FLOAT_EQ(*enter, 2.0f);
}

}  // namespace
}  // namespace sky
