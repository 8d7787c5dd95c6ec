/*
 * Compares NumberText with std::to_chars and std::from_chars over large sets of values and demands
 * the same text, the same value and the same stopping point. SpreadOfFloats supplies the common
 * input. StandardShortest and StandardFixed turn it into expected text for the formatting tests
 * and into input for the reading test, which tries each text as float and as double. Small tables
 * with results written by hand cover halves, digit strings and integers.
 */
#include "platform/text/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace sky {
namespace {

// The files and labels written so far were made with the standard library's to_chars and read with its
// from_chars. These tests hold NumberText to those texts, so that the switch changes no stored byte.
// They compare against this machine's standard library, which has the floating-point forms.

template <class T>
std::string StandardShortest(T value) {
  // The text is cut at the returned end pointer because to_chars writes no terminating null.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::string StandardFixed(float value, int decimals) {
  // The longest text asked for here is the lowest float with nine decimals: a sign, 39 digits, a
  // point and 9 digits make 50 characters.
  char buffer[128];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, end);
}

std::vector<float> SpreadOfFloats() {
  std::vector<float> values = {0.0f,
                               -0.0f,
                               1.0f,
                               0.1f,
                               0.5f,
                               2.5f,
                               0.125f,
                               100.0f,
                               1e10f,
                               1e16f,
                               123456792.0f,
                               16777216.0f,
                               16777217.0f,
                               9999999488.0f,
                               1e-5f,
                               0.0001f,
                               1.0f / 3.0f,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::lowest(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::epsilon()};
  // Every exponent, both signs, a step through the mantissas.
  for (uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00012345u) {
    values.push_back(std::bit_cast<float>(bits));
    values.push_back(std::bit_cast<float>(bits | 0x80000000u));
  }
  // Whole numbers and the game's own sizes: coins, incomes, percentages.
  for (int i = -2000; i <= 2000; ++i) values.push_back(static_cast<float>(i) / 8.0f);
  for (int i = 0; i <= 2000; ++i) values.push_back(static_cast<float>(i) * 0.01f);
  // The fixed seed gives the same values in each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    // The generator's result type may be wider than 32 bits, and bit_cast needs equal sizes, hence
    // the cast. About one pattern in 256 has all exponent bits set, which means infinity or NaN,
    // and is left out.
    float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (std::isfinite(value)) values.push_back(value);
  }
  return values;
}

TEST(NumberText, ShortestFloatTextIsTheStandardOne) {
  for (float value : SpreadOfFloats()) {
    // ASSERT stops at the first difference instead of reporting thousands. The bit pattern is
    // printed because it names the float exactly.
    ASSERT_EQ(NumberText::Shortest(value), StandardShortest(value)) << std::bit_cast<uint32_t>(value);
  }
}

TEST(NumberText, ShortestDoubleTextIsTheStandardOne) {
  std::vector<double> values = {
      0.0, -0.0,     0.1, 1e21, 1e22, 123456789012345680.0, 5e-324, std::numeric_limits<double>::max(),
      0.3, 2.0 / 3.0};
  std::mt19937_64 random(11);
  for (int i = 0; i < 100000; ++i) {
    double value = std::bit_cast<double>(static_cast<uint64_t>(random()));
    if (std::isfinite(value)) values.push_back(value);
  }
  // Widening changes no value but asks for more digits: 0.1f is 0.10000000149011612 as a double.
  for (float f : SpreadOfFloats()) values.push_back(f);
  for (double value : values) {
    ASSERT_EQ(NumberText::Shortest(value), StandardShortest(value)) << std::bit_cast<uint64_t>(value);
  }
}

TEST(NumberText, FixedTextIsTheStandardOne) {
  // The labels use 0, 1 and 2 decimals; the rest of the range is covered all the same.
  std::vector<float> values = SpreadOfFloats();
  for (int decimals = 0; decimals <= 9; ++decimals) {
    // Starting at the decimal count and stepping by 7 gives each of the counts 0 to 6 a different
    // seventh of the list, so together they visit every value once. Counts 7 to 9 go over the
    // first three sevenths again. Index 1 is minus zero, which must keep its sign: "-0.0" at one
    // decimal.
    for (size_t i = decimals; i < values.size(); i += 7) {
      ASSERT_EQ(NumberText::Fixed(values[i], decimals), StandardFixed(values[i], decimals))
          << std::bit_cast<uint32_t>(values[i]) << " at " << decimals;
    }
  }
}

TEST(NumberText, ExactHalvesGoToTheEvenDigit) {
  struct Case {
    float value;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {{0.5f, 0, "0"},      {1.5f, 0, "2"},      {2.5f, 0, "2"},    {-2.5f, 0, "-2"},
                        {0.125f, 2, "0.12"}, {0.375f, 2, "0.38"}, {1.25f, 1, "1.2"}, {0.1f, 1, "0.1"}};
  for (const Case& c : cases) EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.expected) << c.value;
}

TEST(NumberText, ShortestDigitsGiveThePowerOfTheFirstDigit) {
  struct Case {
    float value;
    bool negative;
    const char* digits;
    int exponent;
  };
  const Case cases[] = {{0.0f, false, "0", 0},      {0.75f, false, "75", -1},
                        {-1e10f, true, "1", 10},    {123456792.0f, false, "12345679", 8},
                        {1.5e-5f, false, "15", -5}, {20.0f, false, "2", 1}};
  for (const Case& c : cases) {
    NumberText::Decimal d = NumberText::ShortestDigits(c.value);
    EXPECT_EQ(d.negative, c.negative) << c.value;
    EXPECT_EQ(d.digits, c.digits) << c.value;
    EXPECT_EQ(d.exponent, c.exponent) << c.value;
  }
}

// Demands the same error code, the same number of characters used and the same result. A failed
// ASSERT leaves only this helper, so the caller goes on to its next text.
template <class T>
void ExpectReadsAsTheStandard(const std::string& text) {
  // from_chars leaves its output alone when it fails. Both start at -7, so the final comparison
  // also shows that Read left its own untouched.
  T ours = T(-7), standard = T(-7);
  const char* first = text.data();
  const char* last = first + text.size();
  auto a = NumberText::Read(first, last, ours);
  auto b = std::from_chars(first, last, standard);
  ASSERT_EQ(a.ec, b.ec) << text;
  ASSERT_EQ(a.ptr - first, b.ptr - first) << text;
  // NaN may have many bit patterns, so only being NaN is compared. Other values are compared by
  // their bytes, which tells -0 from 0.
  if (std::isnan(standard)) {
    ASSERT_TRUE(std::isnan(ours)) << text;
  } else {
    ASSERT_EQ(std::memcmp(&ours, &standard, sizeof ours), 0) << text;
  }
}

TEST(NumberText, ReadsEveryTextAsTheStandardDoes) {
  // Reading stops where the number ends: "1.5junk" uses three characters and "1e+" only the first.
  // 1e39 fits a double but not a float. "3.4028235e+38" is the largest float, while
  // "3.4028236e+38" lies more than halfway to the next power of two and is out of range.
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "1.5",
                                    "1e",
                                    "1e+",
                                    ".5",
                                    "1.",
                                    "5.",
                                    "-",
                                    "",
                                    "+1",
                                    " 1",
                                    "0x10",
                                    "inf",
                                    "-inf",
                                    "nan",
                                    "-nan",
                                    "infinity",
                                    "INF",
                                    "1e-50",
                                    "1e400",
                                    "1e39",
                                    "-1e39",
                                    "3e-46",
                                    "1.5e-45",
                                    "1e-400",
                                    "0e9999",
                                    "1e308",
                                    "1e309",
                                    "2.5e-324",
                                    "0.000",
                                    "00012",
                                    "1.5junk",
                                    "e5",
                                    "--1",
                                    "3.4028235e+38",
                                    "3.4028236e+38",
                                    "3.40282357e+38",
                                    "12345678901234567890"};
  for (float f : SpreadOfFloats()) {
    texts.push_back(StandardShortest(f));
    texts.push_back(StandardFixed(f, 3));
  }
  for (const std::string& text : texts) {
    ExpectReadsAsTheStandard<float>(text);
    ExpectReadsAsTheStandard<double>(text);
  }
}

TEST(NumberText, FormatsIntegers) {
  EXPECT_EQ(NumberText::Integer(0), "0");
  EXPECT_EQ(NumberText::Integer(-42), "-42");
  // The smallest int64_t has no positive counterpart, so its digits cannot be had by simply
  // negating it first.
  EXPECT_EQ(NumberText::Integer(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

}  // namespace
}  // namespace sky
