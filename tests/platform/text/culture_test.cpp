/*
 * Checks the text forms of numbers and times that Culture writes and reads, mostly against tables
 * of input and expected result. The formatting tests compare exact strings, the parsing tests
 * expect a value or std::nullopt, and the round-trip tests feed formatted text back to the parser.
 * Times are compared at the precision their text keeps: seconds for FormatDateTime, milliseconds
 * for FormatIso8601.
 */
#include "platform/text/culture.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/core/log.h"

namespace sky {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

constexpr float kInf = std::numeric_limits<float>::infinity();

// Rounding works on the float's exact value. 0.5 and 2.5 are true halves and go to the even digits
// 0 and 2, while 2.675f is stored as about 2.67499995 and gives 2.67. A negative value that rounds
// to zero loses its sign, so -0.04 is "0.0". A decimal count below 0 acts as 0, and 40 acts as 9.
TEST(Culture, FormatsFixedDecimalsWithHalvesToEven) {
  struct Case {
    float value;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      // Number pattern "0".
      {35.0f, 0, "35"},
      {87.6f, 0, "88"},
      {0.5f, 0, "0"},
      {1.5f, 0, "2"},
      {2.5f, 0, "2"},
      {-2.5f, 0, "-2"},
      {0.33333334f, 0, "0"},
      {-0.3f, 0, "0"},
      {1e10f, 0, "10000000000"},
      {std::numeric_limits<float>::max(), 0, "340282346638528859811704183484516925440"},
      // "0.0".
      {8.0f, 1, "8.0"},
      {24.0f, 1, "24.0"},
      {12.999999f, 1, "13.0"},
      {0.25f, 1, "0.2"},
      {0.75f, 1, "0.8"},
      {-0.04f, 1, "0.0"},
      // "F2".
      {5.9290004f, 2, "5.93"},
      {17.787f, 2, "17.79"},
      {10.0f, 2, "10.00"},
      {0.0f, 2, "0.00"},
      {0.125f, 2, "0.12"},
      {0.375f, 2, "0.38"},
      {-1234.5678f, 2, "-1234.57"},
      // The digits of the float's exact binary value, not of the decimal it was typed as.
      {0.1f, 9, "0.100000001"},
      {2.675f, 2, "2.67"},
      // Out-of-range decimal counts are clamped.
      {1.5f, -3, "2"},
      {0.1f, 40, "0.100000001"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Culture::FormatFixed(c.value, c.decimals), c.expected) << c.value << " with " << c.decimals;
  }
}

TEST(Culture, FormatsNonFiniteValuesAsWords) {
  for (int decimals : {0, 2}) {
    EXPECT_EQ(Culture::FormatFixed(std::nanf(""), decimals), "NaN");
    EXPECT_EQ(Culture::FormatFixed(kInf, decimals), "Infinity");
    EXPECT_EQ(Culture::FormatFixed(-kInf, decimals), "-Infinity");
  }
  EXPECT_EQ(Culture::FormatFloat(std::nanf("")), "NaN");
  EXPECT_EQ(Culture::FormatFloat(-kInf), "-Infinity");
}

// The zeros after the point give the number of decimals, and F or f takes it from its digit, or
// two when there is none. "" and "G" mean the shortest form.
TEST(Culture, NumberPatternsPickTheirDecimals) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const float value = 13.456f;
  const Case cases[] = {
      {"0", "13"},    {"0.0", "13.5"}, {"0.00", "13.46"}, {"0.000", "13.456"}, {"F2", "13.46"},
      {"f1", "13.5"}, {"F0", "13"},    {"F", "13.46"},    {"", "13.456"},      {"G", "13.456"},
  };
  LogCapture log;
  for (const Case& c : cases) {
    EXPECT_EQ(Culture::FormatNumber(value, c.pattern), c.expected) << c.pattern;
  }
  EXPECT_EQ(log.ErrorCount(), 0);
}

// Each pattern gets its own LogCapture, so an error from an earlier pattern cannot satisfy the
// check for a later one.
TEST(Culture, UnknownNumberPatternLogsAndFallsBackToTheDefaultForm) {
  for (const char* pattern : {"#,##0", "F12", "0.0x", "N2", "00"}) {
    LogCapture log;
    EXPECT_EQ(Culture::FormatNumber(2.5f, pattern), "2.5") << pattern;
    EXPECT_TRUE(log.ContainsError("Unknown number format")) << pattern;
  }
}

// The text has the fewest digits that still read back as the same float. 123456789 is stored as
// 123456792, the digits 12345679 are enough to tell it apart, and a zero fills the last place.
// 100000000 and 0.0001 are still plain, while 1E+09 and 1.5E-05 take an exponent of at least two
// digits. Minus zero prints without its sign.
TEST(Culture, DefaultFloatTextIsShortestRoundTrip) {
  struct Case {
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {20.0f, "20"},
      {2.5f, "2.5"},
      {0.75f, "0.75"},
      {0.1f, "0.1"},
      {-1.25f, "-1.25"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {16777216.0f, "16777216"},
      {100000000.0f, "100000000"},
      {123456789.0f, "123456790"},
      {1e9f, "1E+09"},
      {1e10f, "1E+10"},
      {-2.5e12f, "-2.5E+12"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {1.5e-5f, "1.5E-05"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
      {1.0f / 3.0f, "0.33333334"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Culture::FormatFloat(c.value), c.expected) << c.expected;
  }
}

// Bits are compared, so a lost sign would show. The walk starts at 1 because minus zero prints as
// "0" and would read back as plus zero. It ends below 0x7f800000, the pattern of infinity. An
// exponent spans 0x800000 patterns, so the step gives about 112 samples for each one.
TEST(Culture, DefaultFloatTextReadsBackAsTheSameFloat) {
  // A spread of bit patterns over every exponent, both signs.
  for (uint32_t bits = 1; bits < 0x7f800000u; bits += 0x00012345u) {
    for (uint32_t sign : {0u, 0x80000000u}) {
      float value = std::bit_cast<float>(bits | sign);
      std::optional<float> back = Culture::ParseFloat(Culture::FormatFloat(value));
      ASSERT_TRUE(back.has_value()) << Culture::FormatFloat(value);
      EXPECT_EQ(std::bit_cast<uint32_t>(*back), bits | sign) << Culture::FormatFloat(value);
    }
  }
}

TEST(Culture, FormatsIntegers) {
  EXPECT_EQ(Culture::FormatInt(0), "0");
  EXPECT_EQ(Culture::FormatInt(-200), "-200");
  EXPECT_EQ(Culture::FormatInt(std::numeric_limits<int32_t>::min()), "-2147483648");
  EXPECT_EQ(Culture::FormatInt(std::numeric_limits<int64_t>::max()), "9223372036854775807");
}

// Outer white space is dropped, one sign is taken and leading zeros do not count toward the size.
// Anything left after the digits refuses the whole text: "12a" gives nothing, not 12.
TEST(Culture, ParsesTypedIntegersAndRejectsEverythingElse) {
  struct Case {
    const char* text;
    std::optional<int32_t> expected;
  };
  const Case cases[] = {
      {"42", 42},
      {"007", 7},
      {"  12 ", 12},
      {"\t8\n", 8},
      {"+7", 7},
      {"-0", 0},
      {"-15", -15},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"0000000000000000000000000000000001", 1},
      // Out of range is rejected, not clamped.
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {"+-1", std::nullopt},
      {"12a", std::nullopt},
      {"a12", std::nullopt},
      {"1 2", std::nullopt},
      {"1.0", std::nullopt},
      {"1,000", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"\xd9\xa1\xd9\xa2", std::nullopt},  // Arabic-Indic digits
      {"12\xc2\xa0", std::nullopt},        // a no-break space is not white space here
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Culture::ParseInt(c.text), c.expected) << '"' << c.text << '"';
  }
  // The length is given because a plain C string would end at the null byte and test only "5".
  std::string with_nul("5\0", 2);
  EXPECT_EQ(Culture::ParseInt(with_nul), std::nullopt);
}

// 1e39 is beyond the largest float, about 3.4e38, and is refused rather than read as infinity.
TEST(Culture, ParsesFloatsAndRejectsJunk) {
  struct Case {
    const char* text;
    std::optional<float> expected;
  };
  const Case cases[] = {
      {"1.5", 1.5f},         {" -2 ", -2.0f},        {"+0.25", 0.25f},      {"3e4", 30000.0f},
      {"1E+10", 1e10f},      {"", std::nullopt},     {"1,5", std::nullopt}, {"nan", std::nullopt},
      {"inf", std::nullopt}, {"1e39", std::nullopt}, {"++1", std::nullopt}, {"1.5x", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Culture::ParseFloat(c.text), c.expected) << '"' << c.text << '"';
  }
}

UtcTime At(year_month_day date, hours h, minutes m, seconds s, milliseconds ms = 0ms) {
  return UtcTime{sys_days{date}.time_since_epoch() + h + m + s + ms};
}

TEST(Culture, DateTimeTextHasWholeSecondsWithTheFractionDropped) {
  UtcTime time = At(2026y / 12 / 29, 22h, 46min, 49s, 700ms);
  EXPECT_EQ(Culture::FormatDateTime(time), "2026-12-29 22:46:49");
  EXPECT_EQ(Culture::ParseDateTime(Culture::FormatDateTime(time)), floor<seconds>(time));

  // Before 1970 the fraction is still dropped toward the past.
  UtcTime before_epoch = UtcTime{} - 500ms;
  // Half a second before the epoch is -0.5 s, which floors to -1 s, hence 23:59:59. Cutting toward
  // zero would give 1970-01-01 00:00:00.
  EXPECT_EQ(Culture::FormatDateTime(before_epoch), "1969-12-31 23:59:59");
  EXPECT_EQ(Culture::ParseDateTime("1969-12-31 23:59:59"), UtcTime{} - 1s);
}

// A 64-bit count of nanoseconds reaches only about 292 years either side of 1970, so the years 1,
// 1600 and 9999 also test the range of UtcTime.
TEST(Culture, DateTimeTextRoundTripsToTheSecond) {
  // Times spread over four-digit years, with odd fractions, leap days and year ends among them.
  const UtcTime times[] = {
      At(2024y / 2 / 29, 0h, 0min, 0s),     At(2000y / 12 / 31, 23h, 59min, 59s, 999ms),
      At(1970y / 1 / 1, 0h, 0min, 0s),      At(1600y / 3 / 1, 12h, 30min, 5s, 1ms),
      At(9999y / 12 / 31, 23h, 59min, 59s), At(2038y / 1 / 19, 3h, 14min, 8s, 250ms),
      At(1y / 1 / 1, 0h, 0min, 0s),
  };
  for (UtcTime time : times) {
    std::string text = Culture::FormatDateTime(time);
    EXPECT_EQ(Culture::ParseDateTime(text), floor<seconds>(time)) << text;
    std::string iso = Culture::FormatIso8601(time);
    EXPECT_EQ(Culture::ParseIso8601(iso), floor<milliseconds>(time)) << iso;
  }
}

TEST(Culture, Iso8601TextHasMillisecondsAndZone) {
  EXPECT_EQ(Culture::FormatIso8601(At(2026y / 12 / 29, 22h, 46min, 49s, 250ms)), "2026-12-29T22:46:49.250Z");
  EXPECT_EQ(Culture::FormatIso8601(At(2026y / 1 / 2, 3h, 4min, 5s)), "2026-01-02T03:04:05.000Z");
}

// The offset is subtracted to reach UTC: 04:16:49 on the 30th at +0530 is 22:46:49 on the 29th.
// Text without a zone counts as UTC, missing seconds count as zero, and a fraction is cut after
// six digits, so .123456789 gives 123456 microseconds.
TEST(Culture, ParsesIso8601Variants) {
  const UtcTime t = At(2026y / 12 / 29, 22h, 46min, 49s);
  struct Case {
    const char* text;
    UtcTime expected;
  };
  const Case cases[] = {
      {"2026-12-29T22:46:49Z", t},
      {"2026-12-29 22:46:49", t},
      {"2026-12-29t22:46:49z", t},
      {"  2026-12-29 22:46:49\n", t},
      {"2026-12-29T22:46:49.250Z", t + 250ms},
      {"2026-12-29T22:46:49,5Z", t + 500ms},
      {"2026-12-29T22:46:49.123456789Z", t + 123456us},
      {"2026-12-29T22:46:49.1234567891234Z", t + 123456us},
      {"2026-12-29T23:46:49+01:00", t},
      {"2026-12-30T04:16:49+0530", t},
      {"2026-12-29T20:46:49-02", t},
      {"2026-12-29T22:46Z", t - 49s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Culture::ParseDateTime(c.text), c.expected) << c.text;
  }
}

// Fields have a fixed width and a real range: "2026-1-29" has a short month, 2025 has no leap day,
// and hour 24 and second 60 are out.
TEST(Culture, DateTimeGarbageGivesNothing) {
  const char* cases[] = {
      "",
      "garbage",
      "12/29/2026 22:46:49",
      "2026-1-29 22:46:49",
      "2026-13-01 00:00:00",
      "2026-00-10 00:00:00",
      "2026-02-30 00:00:00",
      "2025-02-29 00:00:00",
      "2026-12-29 24:00:00",
      "2026-12-29 22:60:00",
      "2026-12-29 22:46:60",
      "2026-12-29",
      "2026-12-29T",
      "2026-12-29  22:46:49",
      "2026-12-29 22:46:49 junk",
      "2026-12-29 22:46:49.",
      "2026-12-29 22:46:49Z+01:00",
      "2026-12-29 22:46:49+24:00",
      "2026-12-29 22:46:49+1",
      "+2026-12-29 22:46:49",
  };
  for (const char* text : cases) {
    EXPECT_EQ(Culture::ParseDateTime(text), std::nullopt) << '"' << text << '"';
  }
}

// An offset that carries the moment out of the years 0000..9999 in UTC gave a time whose text
// ("-001-12-31T23:00:00.000Z", "10000-01-01...") did not read back; found by fuzz/culture_fuzz.
TEST(Culture, DateTimeReadsOnlyMomentsWhoseTextReadsBack) {
  // Each offset carries the moment over an edge. 00:00 at +01:00 is 23:00 on the day before year 0
  // begins, and 23:59:59 at -14:00 is 13:59:59 on the first day of year 10000.
  const char* refused[] = {
      "0000-01-01T00:00+01:00",
      "0000-01-01 00:59:59+01",
      "9999-12-31T23:59:59-14:00",
      "9999-12-31T23:59:59.9999999-00:01",
  };
  for (const char* text : refused) {
    EXPECT_EQ(Culture::ParseDateTime(text), std::nullopt) << text;
  }
  struct Case {
    const char* text;
    UtcTime expected;
  };
  // The limit applies to the moment in UTC, not to the fields as written: 01:00 at +01:00 is
  // exactly the first moment allowed.
  const Case edges[] = {
      {"0000-01-01T00:00:00Z", At(year{0} / 1 / 1, 0h, 0min, 0s)},
      {"0000-01-01T01:00+01:00", At(year{0} / 1 / 1, 0h, 0min, 0s)},
      {"9999-12-31T23:59:59.999Z", At(year{9999} / 12 / 31, 23h, 59min, 59s, 999ms)},
      {"9999-12-31T23:59:59+14:00", At(year{9999} / 12 / 31, 9h, 59min, 59s)},
  };
  for (const Case& c : edges) {
    SCOPED_TRACE(c.text);
    const auto time = Culture::ParseDateTime(c.text);
    // Comparing the optional with a plain time also fails when it is empty, so the dereferences
    // below are reached only with a value.
    ASSERT_EQ(time, c.expected);
    EXPECT_EQ(Culture::ParseDateTime(Culture::FormatIso8601(*time)), floor<milliseconds>(*time));
    EXPECT_EQ(Culture::ParseDateTime(Culture::FormatDateTime(*time)), floor<seconds>(*time));
  }
}

// The loop stops short of the full length, so the whole text is not counted. Of the 29 cuts 23
// must be refused, among them the empty text, "…+0" and "…+01:".
TEST(Culture, EveryCutOfAValidDateTimeIsSafe) {
  const std::string full = "2026-12-29T22:46:49.250+01:30";
  int parsed = 0;
  for (size_t length = 0; length < full.size(); ++length) {
    if (Culture::ParseDateTime(full.substr(0, length))) ++parsed;
  }
  // Only "…T22:46", "…T22:46:49", "…:49.2", "…:49.25", "…:49.250" and "…+01" stand alone.
  EXPECT_EQ(parsed, 6);
}

}  // namespace
}  // namespace sky
