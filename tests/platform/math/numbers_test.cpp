/*
 * Checks conversions from floating point to int32_t, and int32_t arithmetic, that clamp to the
 * ends of the range instead of wrapping. NaN has no nearest end and becomes 0. The tests are
 * tables run through one loop each, and every expectation prints its input so that a failing row
 * can be found.
 */
#include "platform/math/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace sky {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

struct FloatCase {
  float value;
  int32_t expected;
};

TEST(Numbers, RoundsToNearestWithHalvesToEven) {
  // Halves go to the even neighbour on both sides of zero: 82.5 drops to 82 while 83.5 rises to
  // 84, and -1.5 and -2.5 both give -2. Neither "halves up" nor "halves away from zero" would pass
  // all rows.
  const FloatCase cases[] = {
      {82.5f, 82},
      {83.5f, 84},
      {0.5f, 0},
      {1.5f, 2},
      {2.5f, 2},
      {-0.5f, 0},
      {-1.5f, -2},
      {-2.5f, -2},
      {0.4f, 0},
      {0.6f, 1},
      {-0.6f, -1},
      {87.6f, 88},
      {133.37f, 133},
      {173.2f, 173},
      // A float just below one half: adding 0.5 in float arithmetic would round it up to 1.
      {0.49999997f, 0},
      // Above 2^23 every float is whole; float "x + 0.5" would step to the next even float.
      {8388609.0f, 8388609},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(Numbers::RoundToInt(c.value), c.expected) << c.value;
  }
}

TEST(Numbers, RoundSaturatesInsteadOfWrapping) {
  // The finite values here are whole, so rounding, flooring and truncating must agree and can
  // share one table. kMax itself has no float form: the neighbours are 2147483520 and 2^31, and
  // the latter is already too large. -2^31 is exactly kMin and still in range.
  const FloatCase cases[] = {
      {1e12f, kMax},
      {-1e12f, kMin},
      {kInf, kMax},
      {-kInf, kMin},
      {kNaN, 0},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, kMax},
      {-2147483648.0f, kMin},
      {-2147483904.0f, kMin},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(Numbers::RoundToInt(c.value), c.expected) << c.value;
    EXPECT_EQ(Numbers::FloorToInt(c.value), c.expected) << c.value;
    EXPECT_EQ(Numbers::TruncToInt(c.value), c.expected) << c.value;
  }
}

TEST(Numbers, FloorGoesDownAndTruncGoesTowardZero) {
  struct Case {
    float value;
    int32_t floor;
    int32_t trunc;
  };
  const Case cases[] = {
      {133.37f, 133, 133}, {-133.37f, -134, -133}, {0.99999994f, 0, 0}, {-0.5f, -1, 0},
      {87.6f, 87, 87},     {-2.0f, -2, -2},        {0.0f, 0, 0},        {-0.0f, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers::FloorToInt(c.value), c.floor) << c.value;
    EXPECT_EQ(Numbers::TruncToInt(c.value), c.trunc) << c.value;
  }
}

TEST(Numbers, SaturateToInt32ClampsAtTheRangeEnds) {
  struct Case {
    double value;
    int32_t expected;
  };
  // A double holds each int32_t exactly with room for a fraction, so the ends can be probed
  // closely. Fractions are cut toward zero: -2147483647.5 gives -2147483647, not kMin.
  const Case cases[] = {
      {std::nan(""), 0},
      {std::numeric_limits<double>::infinity(), kMax},
      {-std::numeric_limits<double>::infinity(), kMin},
      {2147483647.0, kMax},
      {2147483647.9, kMax},
      {2147483648.0, kMax},
      {-2147483648.0, kMin},
      {-2147483648.9, kMin},
      {-2147483647.5, -2147483647},
      {1e300, kMax},
      {-1e300, kMin},
      {-7.9, -7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers::SaturateToInt32(c.value), c.expected) << c.value;
  }
}

TEST(Numbers, RoundHalfToEvenKeepsNonFiniteAndLargeValues) {
  // Doubles of this size are 1 apart, so adding 0.5 would land on a tie and round to 2^52 + 2.
  EXPECT_EQ(Numbers::RoundHalfToEven(4503599627370497.0), 4503599627370497.0);  // 2^52 + 1
  EXPECT_EQ(Numbers::RoundHalfToEven(-3.5), -4.0);
  // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
  EXPECT_TRUE(std::isnan(Numbers::RoundHalfToEven(std::nan(""))));
  EXPECT_EQ(Numbers::RoundHalfToEven(-std::numeric_limits<double>::infinity()),
            -std::numeric_limits<double>::infinity());
}

TEST(Numbers, IntegerArithmeticSaturates) {
  struct Case {
    int32_t a, b;
    int32_t sum, difference, product;
  };
  // Rows with kMin catch shortcuts: kMin * -1 is 2^31, one past kMax, and 0 - kMin overflows the
  // same way, so subtracting by adding the negated operand would fail. 65536 * 65536 is 2^32,
  // which would wrap to 0 in 32 bits.
  const Case cases[] = {
      {kMax, 1, kMax, kMax - 1, kMax}, {kMin, -1, kMin, kMin + 1, kMax}, {kMin, 1, kMin + 1, kMin, kMin},
      {-200, 300, 100, -500, -60000},  {65536, 65536, 131072, 0, kMax},  {-65536, 65536, 0, -131072, kMin},
      {0, kMin, kMin, kMax, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Numbers::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(Numbers::SaturatingSubtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
    EXPECT_EQ(Numbers::SaturatingMultiply(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
}

}  // namespace
}  // namespace sky
