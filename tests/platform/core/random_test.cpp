/*
 * Checks the random generator by drawing long sequences from fixed seeds, so that a result is the
 * same on each run. Whole-number ranges leave out their upper end while real ranges include both
 * ends, and the tests cover reversed, empty and very wide ranges as well as even spread. The last
 * tests check that a seed alone decides the sequence, for a generator and for a whole World.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "platform/core/world.h"

namespace sky {
namespace {

constexpr int kDraws = 100000;

struct IntRange {
  int32_t a, b;
};

TEST(Random, WholeNumberRangeExcludesTheUpperEndAndHitsEveryOtherValue) {
  const IntRange cases[] = {{0, 2}, {0, 10}, {-3, 4}, {5, 6}, {1, 17}};
  Random random(1234);
  for (const IntRange& r : cases) {
    std::map<int32_t, int> counts;
    for (int i = 0; i < kDraws; ++i) ++counts[random.Range(r.a, r.b)];
    const int span = r.b - r.a;
    // With span distinct values, the lowest a and the highest b - 1, no value can be missing: {-3,
    // 4} must give the seven values from -3 to 3.
    ASSERT_EQ(static_cast<int>(counts.size()), span) << r.a << ".." << r.b;
    EXPECT_EQ(counts.begin()->first, r.a);
    EXPECT_EQ(counts.rbegin()->first, r.b - 1);
    // Each value near its share: 100000 draws give a standard deviation under 160 per value.
    const double expected = static_cast<double>(kDraws) / span;
    // The tolerance is five standard deviations even for the widest spread, which is that of {0,
    // 2}.
    for (const auto& [value, count] : counts) EXPECT_NEAR(count, expected, 800.0) << value;
  }
}

TEST(Random, WholeNumberRangeOfNoWidthGivesItsLowerEnd) {
  Random random(7);
  EXPECT_EQ(random.Range(3, 3), 3);
  // A reversed range gives its first argument, not the smaller one.
  EXPECT_EQ(random.Range(5, 2), 5);
}

TEST(Random, WholeNumberRangeCoversTheWidestSpanWithoutOverflow) {
  Random random(99);
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The span here is 2^32 - 1, which does not fit in int32_t, so a plain 32-bit b - a would
    // overflow.
    const int32_t v = random.Range(kMin, kMax);
    EXPECT_LT(v, kMax);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

struct FloatRange {
  float a, b;
};

TEST(Random, RealRangeStaysWithinBothEndsAndReachesThem) {
  // Ends that do not add up exactly in 32-bit floats: a + (b - a) can round past b.
  const FloatRange cases[] = {{0.0f, 1.0f},  {-1.0f, 1.0f}, {0.1f, 0.7f}, {3.0f, -2.5f}, {1e-3f, 1e7f},
                              {-0.3f, 0.3f}, {2.0f, 2.0f},  {0.7f, 0.1f}, {-1e7f, 0.1f}};
  Random random(42);
  for (const FloatRange& r : cases) {
    // The ends may come in either order, as in {3.0, -2.5}, so the bounds are sorted before
    // checking.
    const float lo = std::min(r.a, r.b);
    const float hi = std::max(r.a, r.b);
    // Each starts at the opposite end so that the first draw replaces it. For {2, 2} the slack is
    // zero and the draws must equal 2 exactly.
    float seenLo = hi, seenHi = lo;
    for (int i = 0; i < kDraws; ++i) {
      const float v = random.Range(r.a, r.b);
      ASSERT_GE(v, lo) << r.a << ".." << r.b;
      ASSERT_LE(v, hi) << r.a << ".." << r.b;
      seenLo = std::min(seenLo, v);
      seenHi = std::max(seenHi, v);
    }
    // Spread over the whole range: within a thousandth of the width of each end.
    const float slack = (hi - lo) * 1e-3f;
    EXPECT_LE(seenLo, lo + slack);
    EXPECT_GE(seenHi, hi - slack);
  }
}

TEST(Random, RealRangeGivesBothEndsExactlyWhenTheDrawIsAtAnEnd) {
  // Find where a fixed sequence draws exactly 0 and exactly 1 (one draw in 2^24 - 1 each); this
  // seed draws both within its first 200 000 values.
  constexpr uint64_t kSeed = 686;
  Random scan(kSeed);
  int64_t atZero = -1, atOne = -1;
  // Stops as soon as both positions are known; the limit ends the search if the sequence does not
  // draw them.
  for (int64_t i = 0; i < 1000000 && (atZero < 0 || atOne < 0); ++i) {
    const float v = scan.Value();
    if (v == 0.0f && atZero < 0) atZero = i;
    if (v == 1.0f && atOne < 0) atOne = i;
  }
  ASSERT_GE(atZero, 0);
  ASSERT_GE(atOne, 0);

  // Ends whose difference rounds, so a + (b - a) lands past b unless the range holds its ends.
  const FloatRange cases[] = {{-6.03797007f, 5.56778431f}, {3.99516678f, -5.3796916f}, {0.0f, 1.0f}};
  for (const FloatRange& r : cases) {
    // Starting again from the same seed makes draw i here the same as draw i of the scan. This
    // relies on Range() using up exactly one draw per call.
    Random random(kSeed);
    for (int64_t i = 0; i <= std::max(atZero, atOne); ++i) {
      const float v = random.Range(r.a, r.b);
      if (i == atZero) {
        // A draw of 0 gives the first argument even when it is the larger: for the second case
        // that is 3.99516678.
        EXPECT_EQ(v, r.a) << r.a << ".." << r.b;
      }
      if (i == atOne) {
        EXPECT_EQ(v, r.b) << r.a << ".." << r.b;
      }
    }
  }
}

TEST(Random, ValueHasAnEvenSpread) {
  Random random(11);
  int buckets[10] = {};
  double sum = 0.0;
  for (int i = 0; i < kDraws; ++i) {
    const float v = random.Value();
    sum += v;
    // Value() can return exactly 1, which would give index 10, so it is counted in the last
    // bucket.
    ++buckets[std::min(9, static_cast<int>(v * 10.0f))];
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
  // The standard deviation per bucket is about 95 (the root of 100000 * 0.1 * 0.9), so 500 leaves
  // more than five of them.
  for (int count : buckets) EXPECT_NEAR(count, kDraws / 10, 500);
}

TEST(Random, SameSeedGivesTheSameSequence) {
  Random a(2024), b(2024), c(2025);
  std::vector<float> fromA, fromB, fromC;
  for (int i = 0; i < 100; ++i) {
    // Mixes whole and real draws, so both kinds have to follow from the seed.
    fromA.push_back(static_cast<float>(a.Range(0, 1000)) + a.Range(0.0f, 1.0f));
    fromB.push_back(static_cast<float>(b.Range(0, 1000)) + b.Range(0.0f, 1.0f));
    fromC.push_back(static_cast<float>(c.Range(0, 1000)) + c.Range(0.0f, 1.0f));
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);

  a.Seed(2024);
  // Seeding again after 200 draws goes back to the start of the sequence.
  EXPECT_EQ(static_cast<float>(a.Range(0, 1000)) + a.Range(0.0f, 1.0f), fromB[0]);
}

TEST(Random, WorldsWithTheSameSeedDrawTheSame) {
  World first(WorldConfig{.seed = 77});
  World second(WorldConfig{.seed = 77});
  for (int i = 0; i < 20; ++i) EXPECT_EQ(first.random().Range(0, 1 << 30), second.random().Range(0, 1 << 30));
}

}  // namespace
}  // namespace sky
