#include "platform/math/keyframed_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sky {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct CurvePoint {
  float time;
  float expected;
};

// Two keys two time units apart, so an unscaled tangent shows. The first key's in-tangent and the
// second key's out-tangent lie outside the segment and must not act inside it.
KeyframedCurve TwoKeyCurve() {
  return KeyframedCurve({{1.0f, 0.0f, 7.0f, 2.0f}, {3.0f, 1.0f, -1.0f, -5.0f}});
}

TEST(KeyframedCurve, EvaluatesCubicHermiteWithTangentsScaledByKeyInterval) {
  // value = h00 v0 + h10 dt out0 + h01 v1 + h11 dt in1, with dt = 2, out0 = 2, in1 = -1.
  const CurvePoint cases[] = {
      {1.0f, 0.0f},     // on the first key
      {1.5f, 0.8125f},  // s = 0.25: 0.140625 * 4 + 0.15625 + 0.046875 * 2
      {2.0f, 1.25f},    // s = 0.5: 0.125 * 4 + 0.5 + 0.125 * 2
      {2.5f, 1.3125f},  // s = 0.75: 0.046875 * 4 + 0.84375 + 0.140625 * 2
      {3.0f, 1.0f},     // on the last key
  };
  const KeyframedCurve curve = TwoKeyCurve();
  for (const CurvePoint& c : cases) {
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-6f) << "t = " << c.time;
  }
}

TEST(KeyframedCurve, HoldsFirstAndLastValueOutsideTheKeys) {
  const KeyframedCurve curve = TwoKeyCurve();
  const CurvePoint cases[] = {
      {0.999f, 0.0f}, {0.0f, 0.0f},  {-100.0f, 0.0f}, {-kInf, 0.0f},
      {3.001f, 1.0f}, {50.0f, 1.0f}, {kInf, 1.0f},
  };
  for (const CurvePoint& c : cases) {
    EXPECT_EQ(curve.Evaluate(c.time), c.expected) << "t = " << c.time;
  }
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(KeyframedCurve, PicksTheSegmentAroundTheTime) {
  const KeyframedCurve curve({{0.0f, 0.0f}, {1.0f, 1.0f}, {3.0f, 0.0f}});
  const CurvePoint cases[] = {
      {0.5f, 0.5f},      // first segment, zero tangents: h01 = 0.5
      {1.0f, 1.0f},      // the middle key itself
      {1.5f, 0.84375f},  // second segment, s = 0.25: h00 = 0.84375
      {2.0f, 0.5f},
  };
  for (const CurvePoint& c : cases) {
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-6f) << "t = " << c.time;
  }
}

TEST(KeyframedCurve, EmptyCurveIsZeroAndSingleKeyIsConstant) {
  EXPECT_EQ(KeyframedCurve().Evaluate(0.3f), 0.0f);

  KeyframedCurve single;
  single.AddKey(Keyframe{2.0f, 0.75f, 4.0f, -4.0f});
  for (float t : {-10.0f, 2.0f, 2.5f, 10.0f}) EXPECT_EQ(single.Evaluate(t), 0.75f) << "t = " << t;
}

TEST(KeyframedCurve, InfiniteTangentHoldsTheValueUntilTheNextKey) {
  const KeyframedCurve curve({{0.0f, 2.0f, 0.0f, kInf}, {1.0f, 5.0f, 0.0f, 0.0f}});
  EXPECT_EQ(curve.Evaluate(0.5f), 2.0f);
  EXPECT_EQ(curve.Evaluate(0.999f), 2.0f);
  EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
}

TEST(KeyframedCurve, KeepsKeysSortedAndRefusesTakenOrBadTimes) {
  KeyframedCurve curve;
  EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0);
  EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
  EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);
  EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 5.0f), -1);
  EXPECT_EQ(curve.AddKey(kInf, 5.0f), -1);

  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[0].time, 0.0f);
  EXPECT_EQ(curve.keys()[1].value, 10.0f);
  EXPECT_EQ(curve.keys()[2].time, 2.0f);
  EXPECT_EQ(curve.Evaluate(1.0f), 10.0f);
}

TEST(KeyframedCurve, LinearIsAStraightLineInEitherKeyOrder) {
  const CurvePoint cases[] = {
      {0.0f, 10.0f}, {2.0f, 10.0f}, {3.0f, 5.0f}, {4.0f, 0.0f}, {5.5f, -7.5f}, {6.0f, -10.0f}, {9.0f, -10.0f},
  };
  for (const KeyframedCurve& curve : {KeyframedCurve::Linear(2.0f, 10.0f, 6.0f, -10.0f),
                                      KeyframedCurve::Linear(6.0f, -10.0f, 2.0f, 10.0f)}) {
    for (const CurvePoint& c : cases) {
      EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "t = " << c.time;
    }
  }
}

TEST(KeyframedCurve, EaseInOutIsFlatAtBothEnds) {
  const KeyframedCurve curve = KeyframedCurve::EaseInOut(0.0f, 0.0f, 2.0f, 4.0f);
  const CurvePoint cases[] = {{0.5f, 0.625f}, {1.0f, 2.0f}, {1.5f, 3.375f}};  // 4 * (3s^2 - 2s^3)
  for (const CurvePoint& c : cases) {
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-6f) << "t = " << c.time;
  }
  // Average slope is 2; near the ends the slope is almost nothing.
  const float h = 0.01f;
  EXPECT_LT((curve.Evaluate(h) - curve.Evaluate(0.0f)) / h, 0.1f);
  EXPECT_LT((curve.Evaluate(2.0f) - curve.Evaluate(2.0f - h)) / h, 0.1f);
}

TEST(KeyframedCurve, ConstantIsTheSameValueEverywhere) {
  const KeyframedCurve curve = KeyframedCurve::Constant(0.0f, 1.0f, 0.7f);
  for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 0.9f, 1.0f, 3.0f}) {
    EXPECT_FLOAT_EQ(curve.Evaluate(t), 0.7f) << "t = " << t;
  }
}

}  // namespace
}  // namespace sky
