#include "platform/math/motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <ostream>
#include <string>

namespace sky {
namespace {

std::string Str(glm::vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

constexpr float kFrame = 1.0f / 60.0f;
const glm::vec3 kX(1.0f, 0.0f, 0.0f);
const glm::vec3 kY(0.0f, 1.0f, 0.0f);
const glm::vec3 kZ(0.0f, 0.0f, 1.0f);

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  EXPECT_LE(glm::length(actual - expected), tolerance) << Str(actual) << " vs " << Str(expected);
}

// Two rotations turn alike when they carry the three axes to the same places.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected, float tolerance) {
  for (const glm::vec3& axis : {kX, kY, kZ}) ExpectNear(actual * axis, expected * axis, tolerance);
}

// Difference of two angles in degrees, in [0, 180].
float AngleGap(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

// --- StepToward ---------------------------------------------------------------------------------

TEST(StepToward, StepsAlongTheLineAndLandsExactlyWithinOneStep) {
  struct Case {
    glm::vec3 current, target;
    float step;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, {3, 4, 0}, 5.0f, {3, 4, 0}},           // |v| == s: arrives
      {{0, 0, 0}, {3, 4, 0}, 10.0f, {3, 4, 0}},          // a longer step stops on the target
      {{0, 0, 0}, {3, 4, 0}, 3.0f, {1.8f, 2.4f, 0}},     // a shorter one moves s along v
      {{0, 0, 0}, {3, 4, 0}, 0.0f, {0, 0, 0}},           // no step, no move
      {{0, 0, 0}, {3, 4, 0}, -1.0f, {-0.6f, -0.8f, 0}},  // a negative step backs away
      {{0, 0, 0}, {3, 4, 0}, -10.0f, {-6, -8, 0}},       // however long it is
      {{2, 2, 2}, {2, 2, 2}, -1.0f, {2, 2, 2}},          // already there: stays, even backing away
      {{1, 1, 1}, {1, 1, -1}, 0.5f, {1, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    ExpectNear(StepToward(c.current, c.target, c.step), c.expected, 1e-6f);
  }
}

TEST(StepToward, ArrivesOnTheTargetBitForBitWithoutOvershoot) {
  const glm::vec3 target(5.3f, 2.3f, 1.9f);
  const float step = 5.0f * kFrame;
  glm::vec3 position(0.1f, 2.3f, -0.7f);
  float distance = glm::length(target - position);
  int frames = 0;
  while (position != target && frames < 1000) {
    position = StepToward(position, target, step);
    const float next = glm::length(target - position);
    EXPECT_LE(next, distance);
    distance = next;
    ++frames;
  }
  EXPECT_EQ(position, target);
  // Landing is the target itself, not current + (target - current), which rounds here to 0.
  EXPECT_EQ(StepToward(glm::vec3(0.1f, 0, 0), glm::vec3(1e-9f, 0, 0), 1.0f), glm::vec3(1e-9f, 0, 0));
  EXPECT_EQ(StepToward(0.1f, 1e-9f, 1.0f), 1e-9f);
  // 5.82 units at 1/12 unit a frame.
  EXPECT_EQ(frames, static_cast<int>(std::ceil(glm::length(target - glm::vec3(0.1f, 2.3f, -0.7f)) / step)));
}

TEST(StepToward, FloatFollowsTheSameRule) {
  struct Case {
    float current, target, step, expected;
  };
  const Case cases[] = {
      {0, 10, 3, 3},     {0, 10, 10, 10}, {0, 10, 15, 10}, {0, -10, 3, -3}, {0, 10, -2, -2},
      {0, 10, -20, -20}, {0, -10, -2, 2}, {5, 5, -1, 5},   {5, 5, 0, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepToward(c.current, c.target, c.step), c.expected)
        << c.current << " -> " << c.target << " by " << c.step;
  }
}

// --- SpringToward ----------------------------------------------------------------------------------

struct DampCase {
  float smoothTime, deltaTime, start, target;
};

void PrintTo(const DampCase& c, std::ostream* out) {
  *out << "smoothTime " << c.smoothTime << ", dt " << c.deltaTime << ", " << c.start << " -> " << c.target;
}

class SpringTowardCases : public ::testing::TestWithParam<DampCase> {};

TEST_P(SpringTowardCases, ReachesTheGoalWithoutPassingIt) {
  const DampCase c = GetParam();
  float value = c.start;
  float velocity = 0.0f;
  const int frames = static_cast<int>(std::ceil(12.0f * c.smoothTime / c.deltaTime)) + 20;
  for (int i = 0; i < frames; ++i) {
    const float next = SpringToward(value, c.target, velocity, c.smoothTime, c.deltaTime);
    ASSERT_TRUE(std::isfinite(next) && std::isfinite(velocity)) << "frame " << i;
    // Each step ends between where it started and the goal.
    ASSERT_LE(std::fabs(c.target - next), std::fabs(c.target - value) + 1e-6f) << "frame " << i;
    ASSERT_GE((c.target - next) * (c.target - c.start), 0.0f) << "passed the goal at frame " << i;
    value = next;
  }
  EXPECT_NEAR(value, c.target, 1e-3f * std::fabs(c.target - c.start));
  EXPECT_NEAR(velocity, 0.0f, 1e-2f * std::fabs(c.target - c.start));
}

INSTANTIATE_TEST_SUITE_P(SpringToward, SpringTowardCases,
                         ::testing::Values(DampCase{0.3f, kFrame, 0.0f, 100.0f},   // the backdrop's ease
                                           DampCase{0.3f, kFrame, 50.0f, -20.0f},  // downward
                                           DampCase{0.1f, 1.0f / 30.0f, 0.0f, 1.0f},
                                           DampCase{1.0f, 0.02f, -5.0f, 5.0f},
                                           DampCase{0.3f, 0.5f, 0.0f, 10.0f},     // a long frame
                                           DampCase{0.05f, 0.1f, 0.0f, 10.0f},    // frame > smoothTime
                                           DampCase{0.0f, kFrame, 3.0f, 4.0f}));  // no smoothing time

TEST(SpringToward, FollowsTheCriticallyDampedSpring) {
  // From rest, x(t) = x0 (1 + w t) e^(-w t) with w = 2 / smoothTime: at t = smoothTime, 3 e^-2 remains.
  const float smoothTime = 0.3f;
  float value = 0.0f;
  float velocity = 0.0f;
  for (int i = 0; i < 18; ++i) value = SpringToward(value, 10.0f, velocity, smoothTime, kFrame);
  EXPECT_NEAR((10.0f - value) / 10.0f, 3.0f * std::exp(-2.0f), 5e-3f);
  // v(t) = x0 w^2 t e^(-w t) toward the goal.
  const float w = 2.0f / smoothTime;
  EXPECT_NEAR(velocity, 10.0f * w * w * smoothTime * std::exp(-2.0f), 0.1f);
}

TEST(SpringToward, StopsOnTheGoalWhenTheStepWouldPassIt) {
  float velocity = 100.0f;
  EXPECT_EQ(SpringToward(0.0f, 1.0f, velocity, 0.3f, kFrame), 1.0f);
  EXPECT_EQ(velocity, 0.0f);

  glm::vec2 velocity2(-60.0f, 120.0f);
  EXPECT_EQ(SpringToward(glm::vec2(1.0f, -1.0f), glm::vec2(0.5f, 0.0f), velocity2, 0.3f, kFrame),
            glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(velocity2, glm::vec2(0.0f));
}

TEST(SpringToward, NeverExceedsMaxSpeed) {
  const float maxSpeed = 5.0f;
  float value = 0.0f;
  float velocity = 0.0f;
  float fastest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    const float next = SpringToward(value, 1000.0f, velocity, 0.3f, kFrame, maxSpeed);
    fastest = std::max(fastest, (next - value) / kFrame);
    value = next;
  }
  EXPECT_LE(fastest, maxSpeed * 1.001f);
  // And it does get up to speed: a 1/60 s step settles about 3 % under the cap.
  EXPECT_GT(fastest, maxSpeed * 0.95f);

  glm::vec2 position(0.0f);
  glm::vec2 velocity2(0.0f);
  for (int i = 0; i < 120; ++i) {
    const glm::vec2 next =
        SpringToward(position, glm::vec2(300.0f, -400.0f), velocity2, 0.3f, kFrame, maxSpeed);
    EXPECT_LE(glm::length(next - position) / kFrame, maxSpeed * 1.001f) << "frame " << i;
    position = next;
  }
}

TEST(SpringToward, ZeroOrNegativeFrameLeavesTheValueAndStaysFinite) {
  for (float dt : {0.0f, -kFrame}) {
    float velocity = 2.5f;
    EXPECT_EQ(SpringToward(3.0f, 8.0f, velocity, 0.3f, dt), 3.0f);
    EXPECT_EQ(velocity, 2.5f);

    // Already on the goal: the overshoot stop must not divide by the frame.
    velocity = 0.0f;
    EXPECT_EQ(SpringToward(8.0f, 8.0f, velocity, 0.3f, dt), 8.0f);
    EXPECT_TRUE(std::isfinite(velocity));

    glm::vec2 velocity2(0.0f);
    EXPECT_EQ(SpringToward(glm::vec2(1.0f, 2.0f), glm::vec2(1.0f, 2.0f), velocity2, 0.3f, dt),
              glm::vec2(1.0f, 2.0f));
    EXPECT_TRUE(std::isfinite(velocity2.x) && std::isfinite(velocity2.y));
    EXPECT_EQ(SpringToward(glm::vec2(0.0f), glm::vec2(4.0f, 0.0f), velocity2, 0.0f, dt), glm::vec2(0.0f));
  }
}

TEST(SpringToward, Vector2EasesAlongTheStraightLineWithoutPassingTheGoal) {
  const glm::vec2 start(10.0f, -4.0f);
  const glm::vec2 goal(-2.0f, 5.0f);
  const glm::vec2 line = glm::normalize(goal - start);
  glm::vec2 position = start;
  glm::vec2 velocity(0.0f);
  for (int i = 0; i < 300; ++i) {
    const glm::vec2 next = SpringToward(position, goal, velocity, 0.3f, kFrame);
    ASSERT_LE(glm::length(goal - next), glm::length(goal - position) + 1e-5f) << "frame " << i;
    ASSERT_GE(glm::dot(goal - next, line), -1e-5f) << "passed the goal at frame " << i;
    // From rest toward a fixed goal it never leaves the line.
    const glm::vec2 offset = next - start;
    ASSERT_NEAR(offset.x * line.y - offset.y * line.x, 0.0f, 1e-4f) << "frame " << i;
    position = next;
  }
  EXPECT_NEAR(glm::length(goal - position), 0.0f, 1e-3f);
}

// --- Scalar helpers ------------------------------------------------------------------------------

TEST(Motion, ScalarHelpersClampAndWrap) {
  struct Case {
    const char* what;
    float actual, expected;
  };
  const Case cases[] = {
      {"Lerp(2, 6, 0.25)", Lerp(2, 6, 0.25f), 3},
      {"Lerp(2, 6, -1)", Lerp(2, 6, -1), 2},
      {"Lerp(2, 6, 2)", Lerp(2, 6, 2), 6},
      {"LerpUnclamped(2, 6, 2)", LerpUnclamped(2, 6, 2), 10},
      {"LerpUnclamped(2, 6, -0.5)", LerpUnclamped(2, 6, -0.5f), 0},
      {"FractionBetween(2, 6, 3)", FractionBetween(2, 6, 3), 0.25f},
      {"FractionBetween(2, 6, 10)", FractionBetween(2, 6, 10), 1},
      {"FractionBetween(2, 6, 0)", FractionBetween(2, 6, 0), 0},
      {"FractionBetween(6, 2, 3)", FractionBetween(6, 2, 3), 0.75f},
      {"FractionBetween(4, 4, 4)", FractionBetween(4, 4, 4), 0},
      {"Clamp(5, 0, 3)", Clamp(5.0f, 0.0f, 3.0f), 3},
      {"Clamp(-1, 0, 3)", Clamp(-1.0f, 0.0f, 3.0f), 0},
      {"Clamp(2, 0, 3)", Clamp(2.0f, 0.0f, 3.0f), 2},
      {"ClampToUnit(1.5)", ClampToUnit(1.5f), 1},
      {"ClampToUnit(-0.2)", ClampToUnit(-0.2f), 0},
      {"ClampToUnit(0.4)", ClampToUnit(0.4f), 0.4f},
      {"Repeat(7, 3)", Repeat(7, 3), 1},
      {"Repeat(-1, 3)", Repeat(-1, 3), 2},
      {"Repeat(3, 3)", Repeat(3, 3), 0},
      {"Repeat(2.5, 1)", Repeat(2.5f, 1), 0.5f},
      {"Repeat(-1e-8, 360)", Repeat(-1e-8f, 360), 0},  // rounds onto the lap end: wraps to 0
      {"Repeat(5, 0)", Repeat(5, 0), 0},
      {"Repeat(5, -2)", Repeat(5, -2), 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-6f) << c.what;

  EXPECT_EQ(Clamp(7, 0, 5), 5);
  EXPECT_EQ(Clamp(-7, 0, 5), 0);
  EXPECT_EQ(Clamp(3, 0, 5), 3);
  ExpectNear(Lerp(glm::vec3(0, 2, 4), glm::vec3(4, 2, 0), 0.25f), glm::vec3(1, 2, 3), 1e-6f);
  ExpectNear(Lerp(glm::vec3(0, 2, 4), glm::vec3(4, 2, 0), 3.0f), glm::vec3(4, 2, 0), 1e-6f);
}

// --- Rotations -----------------------------------------------------------------------------------

TEST(Euler, TurnsAboutZThenXThenY) {
  struct Case {
    glm::vec3 angles, vector, expected;
  };
  const Case cases[] = {
      {{0, 90, 0}, kZ, kX},    // yaw turns +Z toward +X
      {{90, 0, 0}, kZ, -kY},   // pitch turns +Z toward -Y
      {{0, 0, 90}, kX, kY},    // roll turns +X toward +Y
      {{90, 90, 0}, kZ, -kY},  // X before Y (Y first would give +X)
      {{90, 0, 90}, kX, kZ},   // Z before X (X first would give +Y)
      {{0, 90, 90}, kX, kY},   // Z before Y (Y first would give -Z)
      {{90, 90, 90}, kX, kX},  // Z: +X -> +Y; X: +Y -> +Z; Y: +Z -> +X
      // The planning camera's offset: 10 units at 55 degrees up, swung by a yaw of 15.
      {{0, 15, 0}, {0, 8.191520f, -5.735764f}, {-1.484525f, 8.191520f, -5.540323f}},
  };
  for (const Case& c : cases) {
    ExpectNear(Euler(c.angles) * c.vector, c.expected, 1e-5f);
  }
  EXPECT_EQ(Euler(1, 2, 3), Euler(glm::vec3(1, 2, 3)));
}

TEST(Euler, AnglesRoundTripIntoZeroTo360) {
  const glm::vec3 cases[] = {
      {10, 20, 30}, {350, 200, 5}, {45, 0, 315}, {0, 0, 0}, {80, 359, 179}, {300, 90, 90}, {271, 1, 359},
  };
  for (const glm::vec3& angles : cases) {
    const glm::vec3 back = EulerAngles(Euler(angles));
    for (int i = 0; i < 3; ++i) {
      EXPECT_LT(AngleGap(back[i], angles[i]), 0.01f)
          << "axis " << i << " of " << Str(angles) << " gave " << Str(back);
    }
  }
  // Negative angles come back in [0, 360).
  ExpectNear(EulerAngles(Euler(-30, -45, -10)), glm::vec3(330, 315, 350), 0.01f);
}

TEST(Euler, AnglesOfAnyRotationRebuildIt) {
  // Pitches outside +-90 and at the gimbal poles have other angle sets; the rotation must survive.
  const glm::vec3 cases[] = {
      {120, 30, 60}, {90, 0, 0}, {90, 40, 10}, {270, 10, 20}, {-90, 33, 0}, {180, 180, 180}, {500, -720, 45},
  };
  for (const glm::vec3& angles : cases) {
    const glm::quat q = Euler(angles);
    const glm::vec3 back = EulerAngles(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    ExpectSameRotation(Euler(back), q, 1e-3f);
  }
}

TEST(LookRotation, TurnsForwardOntoTheDirectionWithUpKeptUp) {
  const glm::vec3 directions[] = {kZ, kX, -kZ, -kX, {1, 2, 3}, {-1, -1, 0.5f}, {0.2f, -5, 0.1f}};
  for (const glm::vec3& direction : directions) {
    const glm::quat q = LookRotation(direction);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    ExpectNear(q * kZ, glm::normalize(direction), 1e-5f);
    const glm::vec3 up = q * kY;
    EXPECT_NEAR(glm::dot(up, q * kZ), 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f) << "upside down for " << Str(direction);
    EXPECT_NEAR((q * kX).y, 0.0f, 1e-5f) << "rolled for " << Str(direction);  // side stays level
  }
  // Turning round keeps up: a half turn about Y, not a flip over the top.
  ExpectSameRotation(LookRotation(-kZ), Euler(0, 180, 0), 1e-5f);
}

TEST(LookRotation, MatchesEulerForALevelRotation) {
  const glm::quat q = Euler(30, 40, 0);
  ExpectSameRotation(LookRotation(q * kZ, kY), q, 1e-5f);
  ExpectSameRotation(LookRotation(q * kZ * 7.0f, kY * 0.5f), q, 1e-5f);  // lengths do not matter
}

TEST(LookRotation, PlanningCameraLooksAtTheGridCentre) {
  const float h = 1.5f;
  const glm::vec3 centre(h, 0, h);
  const glm::vec3 position =
      centre + Euler(0, 15, 0) * glm::vec3(0, 10 * std::sin(55 * kDegToRad), -10 * std::cos(55 * kDegToRad));
  const glm::quat q = LookRotation(centre - position, kY);
  ExpectNear(position + q * kZ * 10.0f, centre, 1e-4f);
  EXPECT_GT((q * kY).y, 0.0f);
  // Seen along its view, the camera looks down by 55 degrees and is swung by 15.
  ExpectNear(EulerAngles(q), glm::vec3(55, 15, 0), 0.01f);
}

TEST(LookRotation, DegenerateDirectionsStayFinite) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ExpectSameRotation(LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0), 0.0f);
  ExpectSameRotation(LookRotation(glm::vec3(nan, 0, 1)), glm::quat(1, 0, 0, 0), 0.0f);
  // Looking straight along up: still faces the direction.
  for (const glm::vec3& direction : {kY, -kY * 2.0f, glm::vec3(1e-7f, 1, 0)}) {
    const glm::quat q = LookRotation(direction, kY);
    ExpectNear(q * kZ, glm::normalize(direction), 1e-5f);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
  }
  ExpectNear(LookRotation(kX, glm::vec3(0)) * kZ, kX, 1e-5f);
}

}  // namespace
}  // namespace sky
