#include "construction/drop_prediction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sky {
namespace {

TEST(DropPrediction, TheThrowFollowsTheDroneAndStartsDownward) {
  EXPECT_EQ(DropPrediction::ThrowVelocity({1.0f, 0.0f, 0.0f}, 2.0f), glm::vec3(2.0f, -1.0f, 0.0f));
  EXPECT_EQ(DropPrediction::ThrowVelocity({0.0f, 0.0f, -1.0f}, 5.0f), glm::vec3(0.0f, -1.0f, -5.0f));
  EXPECT_EQ(DropPrediction::ThrowVelocity(glm::vec3(0.0f), 5.0f), glm::vec3(0.0f, -1.0f, 0.0f));
}

TEST(DropPrediction, ArrivalAtHeightFollowsTheFall) {
  const glm::vec3 g(0.0f, -10.0f, 0.0f);
  struct Case {
    glm::vec3 start, velocity;
    float height;
    bool reaches;
    glm::vec3 point;
  };
  const Case cases[] = {
      {{0, 5, 0}, {0, 0, 0}, 0.0f, true, {0, 0, 0}},   // straight down, 1 s
      {{1, 5, 2}, {2, 0, -1}, 0.0f, true, {3, 0, 1}},  // carried 1 s along the throw
      {{0, 6, 0}, {4, -1, 0}, 0.0f, true, {4, 0, 0}},  // 6 = t + 5t^2: t = 1
      {{0, 0, 0}, {1, 10, 0}, 0.0f, true, {2, 0, 0}},  // up and back down through the start
      {{0, 0, 0}, {0, 0, 0}, 1.0f, false, {}},         // never rises to it
      {{0, 5, 0}, {1, 0, 0}, 5.0f, true, {0, 5, 0}},   // already there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start.y << " to " << c.height);
    const auto a = DropPrediction::ArrivalAtHeight(c.start, c.velocity, g, c.height);
    ASSERT_EQ(a.has_value(), c.reaches);
    if (!a) continue;
    EXPECT_NEAR(a->point.x, c.point.x, 1e-5f);
    EXPECT_NEAR(a->point.y, c.point.y, 1e-5f);
    EXPECT_NEAR(a->point.z, c.point.z, 1e-5f);
  }
  // No pull downward, or nonsense: no answer rather than a wrong one.
  EXPECT_FALSE(DropPrediction::ArrivalAtHeight({0, 5, 0}, {0, 0, 0}, {0, 0, 0}, 0.0f));
  EXPECT_FALSE(DropPrediction::ArrivalAtHeight({0, NAN, 0}, {0, 0, 0}, g, 0.0f));
}

}  // namespace
}  // namespace sky
