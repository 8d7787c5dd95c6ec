/*
 * Checks the text format of preferences in both directions: Format turns a map of integers, floats
 * and texts into JSON, and Parse reads it back. Parse treats trouble in two ways: text that is not
 * a valid object is rejected as a whole with a reason, while an entry with an unsupported value is
 * skipped and named in a list. Much of the checking concerns types, since a number's spelling
 * decides whether it comes back as an integer or a float. Floats are held as doubles and compared
 * by their bits where the sign of zero matters.
 */
#include "platform/storage/preference_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace sky {
namespace {

// This returns a value, so it can only use EXPECT and not ASSERT. After a failed parse it hands
// back an empty Parsed, and a later values.at() on that throws.
PreferenceFile::Parsed MustParse(std::string_view text) {
  std::string error;
  std::optional<PreferenceFile::Parsed> parsed = PreferenceFile::Parse(text, &error);
  EXPECT_TRUE(parsed.has_value()) << text << ": " << error;
  return parsed.value_or(PreferenceFile::Parsed{});
}

TEST(PreferenceFile, FormatsOneEntryALineInKeyOrder) {
  PreferenceMap values = {{"Coins", 500}, {"ADSTimer_TotalTime", 20.0}, {"LastIncomeTime", std::string("t")}};
  EXPECT_EQ(PreferenceFile::Format(values),
            "{\n"
            "    \"ADSTimer_TotalTime\": 20.0,\n"
            "    \"Coins\": 500,\n"
            "    \"LastIncomeTime\": \"t\"\n"
            "}\n");
  // An empty map has a form of its own on one line, without a line break between the braces.
  EXPECT_EQ(PreferenceFile::Format({}), "{}\n");
}

// A float is written by its shortest text and keeps a fraction or an exponent, so that it reads back
// as a float; the texts earlier versions wrote ("1e+10", "1e-04") read as the same floats.
TEST(PreferenceFile, FloatsAreWrittenByTheirShortestTextAndEarlierTextsStillRead) {
  struct Case {
    float value;
    const char* text;
    const char* earlier;
  };
  // Digits are the fewest that lead back to the same float: 1/3 needs 0.33333334. Plain notation
  // is expected for 0.0001 and 1e10, and an exponent for 1.5e-05 and the extremes.
  const Case cases[] = {{0.0f, "0.0", "0.0"},
                        {-0.0f, "-0.0", "-0.0"},
                        {1805.52f, "1805.52", "1805.52"},
                        {0.1f, "0.1", "0.1"},
                        {1.0f / 3.0f, "0.33333334", "0.33333334"},
                        {123456792.0f, "123456792.0", "123456792.0"},
                        {1e10f, "10000000000.0", "1e+10"},
                        {1.5e-5f, "1.5e-05", "1.5e-05"},
                        {0.0001f, "0.0001", "1e-04"},
                        {std::numeric_limits<float>::max(), "3.4028235e+38", "3.4028235e+38"},
                        {std::numeric_limits<float>::denorm_min(), "1e-45", "1e-45"},
                        {-2.5e12f, "-2500000000000.0", "-2.5e+12"}};
  for (const Case& c : cases) {
    // FromFloat must not simply widen the float. Widened, 0.1f is 0.10000000149011612; the double
    // stored has to be 0.1, which is also what comes back when the written text is parsed.
    const PreferenceMap values = {{"k", PreferenceFile::FromFloat(c.value)}};
    EXPECT_EQ(PreferenceFile::Format(values), std::string("{\n    \"k\": ") + c.text + "\n}\n") << c.text;
    const PreferenceValue earlier = MustParse(std::string("{\"k\": ") + c.earlier + "}").values.at("k");
    ASSERT_TRUE(std::holds_alternative<double>(earlier)) << c.earlier;
    const auto read = static_cast<float>(std::get<double>(earlier));
    // Comparing bits tells -0.0 from 0.0, which == treats as equal.
    EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(c.value)) << c.earlier;
  }
}

TEST(PreferenceFile, FloatsKeepTheirTypeAndEveryBit) {
  PreferenceMap values;
  auto put = [&values](const std::string& key, float value) {
    values[key] = PreferenceFile::FromFloat(value);
  };
  // 0x7f800000 is the bit pattern of infinity, so each pattern below it is a finite float,
  // starting with zero and the denormals. The step gives 8275 patterns, and setting the top bit
  // adds the negative of each. The odd step keeps the low mantissa bits changing.
  for (uint32_t bits = 0; bits < 0x7f800000u; bits += 0x0003f1d3u) {
    put("+" + std::to_string(bits), std::bit_cast<float>(bits));
    put("-" + std::to_string(bits), std::bit_cast<float>(bits | 0x80000000u));
  }
  put("max", std::numeric_limits<float>::max());
  put("whole", 1e10f);
  PreferenceFile::Parsed parsed = MustParse(PreferenceFile::Format(values));
  // Guards the loop below: an entry lost on the way would otherwise show up only as a value
  // mismatch.
  ASSERT_EQ(parsed.values.size(), values.size());
  for (const auto& [key, value] : values) {
    // get_if gives null when the entry came back as another type, for instance if 0.0 had been
    // written without its fraction and read as an integer.
    const double* back = std::get_if<double>(&parsed.values[key]);
    ASSERT_NE(back, nullptr) << key;
    EXPECT_EQ(std::bit_cast<uint64_t>(*back), std::bit_cast<uint64_t>(std::get<double>(value))) << key;
  }
}

// A number keeps the digits the file gave it, beyond what a float holds: whoever checks the key's
// type sees 123456789.0, not the float nearest it.
TEST(PreferenceFile, ANumberKeepsEveryDigitTheFileGaveIt) {
  const PreferenceFile::Parsed parsed = MustParse(R"({"Coins": 123456789.0, "T": 0.1})");
  // The nearest float is 123456792, so going through a float at any point would change the last
  // digits.
  EXPECT_EQ(parsed.values.at("Coins"), PreferenceValue(123456789.0));
  EXPECT_EQ(parsed.values.at("T"), PreferenceValue(0.1));
  EXPECT_EQ(PreferenceFile::Format(parsed.values), "{\n    \"Coins\": 123456789.0,\n    \"T\": 0.1\n}\n");
}

TEST(PreferenceFile, TextsWithEscapesAndControlCharactersReadBack) {
  std::string every_byte_below_128;
  // Appending char by char keeps the NUL at position 0; a string literal passed as a pointer would
  // end there.
  for (int c = 0; c < 128; ++c) every_byte_below_128 += static_cast<char>(c);
  PreferenceMap values = {{"quote\"key\\", std::string("a\"b\\c/d")},
                          {"controls", every_byte_below_128},
                          {"russian", std::string("Возвращено {0} монет")},
                          {"emoji", std::string("\xF0\x9F\x8F\x97")},
                          {"", std::string()}};
  EXPECT_EQ(MustParse(PreferenceFile::Format(values)).values, values);
}

TEST(PreferenceFile, InvalidUtf8IsWrittenWithReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    std::string text, expected;
  };
  // The number of replacements follows a rule. A sequence that starts correctly but is cut short,
  // such as E2 82, gets one for the whole piece. Where the second byte is not allowed after the
  // first, as in ED A0 80, each byte gets its own, which makes three. The last case is a valid
  // euro sign and must stay as it is.
  const Case cases[] = {
      {"bad \xFF byte", "bad " + replacement + " byte"},
      {"cut \xE2\x82", "cut " + replacement},
      {"overlong \xC0\xAF", "overlong " + replacement + replacement},
      {"surrogate \xED\xA0\x80", "surrogate " + replacement + replacement + replacement},
      {"too high \xF4\x90\x80\x80", "too high " + replacement + replacement + replacement + replacement},
      {"fine \xE2\x82\xAC", "fine \xE2\x82\xAC"},
  };
  for (const Case& c : cases) {
    PreferenceFile::Parsed parsed = MustParse(PreferenceFile::Format({{"k", c.text}}));
    EXPECT_EQ(std::get<std::string>(parsed.values["k"]), c.expected) << c.text;
  }
}

// Other shapes of the same values (escapes, a byte order mark, other whitespace) read the same.
TEST(PreferenceFile, OtherShapesOfTheSameValuesReadTheSame) {
  const PreferenceMap expected = {{"Coins", -200}, {"T", 1.5}, {"S", std::string("x\xC3\xA9/")}};
  const char* texts[] = {
      R"({"Coins":-200,"T":1.5,"S":"x\u00e9\/"})",                           // \u escape
      "\xEF\xBB\xBF{\"Coins\": -200, \"T\": 15e-1, \"S\": \"x\xC3\xA9/\"}",  // byte order mark
      R"({"S": "x\u00E9/", "T": 0.15E1, "Coins": -200})",
      R"( { "Coins" : -2e2 , "T" : 1.5 , "S" : "x\u00e9/" } )",
  };
  // Coins is left out of the loop because its type depends on the spelling. It is checked below by
  // index, so the order of the texts matters.
  for (const char* text : texts) {
    PreferenceFile::Parsed parsed = MustParse(text);
    EXPECT_EQ(parsed.values.at("T"), expected.at("T")) << text;
    EXPECT_EQ(parsed.values.at("S"), expected.at("S")) << text;
  }
  // An exponent makes a float even when the value is whole.
  EXPECT_EQ(MustParse(texts[3]).values.at("Coins"), PreferenceValue(-200.0));
  EXPECT_EQ(MustParse(texts[0]).values.at("Coins"), PreferenceValue(-200));
}

TEST(PreferenceFile, LaterDuplicateKeyWins) {
  EXPECT_EQ(MustParse(R"({"a": 1, "a": 2})").values.at("a"), PreferenceValue(2));
  // The later entry may also change the type, here from an integer to a text, and a skipped entry
  // between the two does not disturb this.
  EXPECT_EQ(MustParse(R"({"a": 1, "b": null, "a": "\u0041"})").values.at("a"),
            PreferenceValue(std::string("A")));
}

TEST(PreferenceFile, ValuesTheStoreCannotKeepAreSkippedByName) {
  // The numbers lie just outside what can be kept: 2147483648 is one above the largest int32_t,
  // -2147483649 one below the smallest, and 1e39 is above the largest float, about 3.4e38. A whole
  // number that is too big is skipped, not turned into a float. The last entry shows that reading
  // goes on correctly after nested values.
  PreferenceFile::Parsed parsed =
      MustParse(R"({"ok": 1, "list": [1, {"deep": [2]}], "object": {"x": 1}, "flag": false, "none": null,
                    "big": 2147483648, "small": -2147483649, "huge": 1e39, "after": "still read"})");
  EXPECT_EQ(parsed.values, (PreferenceMap{{"ok", 1}, {"after", std::string("still read")}}));
  // The messages follow the order of the file, not of the keys, and quote a number as the file
  // spelled it.
  const std::string expected[] = {
      "Preference \"list\" holds an array, not an integer, float or text; skipped",
      "Preference \"object\" holds an object, not an integer, float or text; skipped",
      "Preference \"flag\" holds false, not an integer, float or text; skipped",
      "Preference \"none\" holds null, not an integer, float or text; skipped",
      "Preference \"big\" holds 2147483648, not an integer, float or text; skipped",
      "Preference \"small\" holds -2147483649, not an integer, float or text; skipped",
      "Preference \"huge\" holds 1e39, not an integer, float or text; skipped",
  };
  EXPECT_EQ(parsed.skipped, std::vector<std::string>(std::begin(expected), std::end(expected)));
}

TEST(PreferenceFile, TextThatIsNotAnObjectIsRejectedWithAReason) {
  // 1e999 does not even fit a double and rejects the whole text, unlike 1e39 above, which costs
  // only its own entry. The NUL case passes its length so that all three bytes arrive. The last
  // text is balanced, well-formed JSON and is refused for its depth alone; shallow arrays are
  // merely skipped.
  const std::string cases[] = {
      "",
      "   ",
      "{",
      "}",
      "{\"a\": 1",
      "{\"a\": 1,}",
      "{\"a\" 1}",
      "{\"a\": 01}",
      "{\"a\": 1.}",
      "{\"a\": -}",
      "{\"a\": \"unterminated}",
      "{\"a\": \"raw\ncontrol\"}",
      "{\"a\": \"\\x\"}",
      "{\"a\": 1} {}",
      "{\"a\": 1e999}",
      "[1, 2]",
      "\"text\"",
      "5",
      "null",
      "{\"a\": \"\xFF\"}",
      std::string("{\0}", 3),
      std::string(100000, '{'),
      "{\"a\": " + std::string(60000, '[') + std::string(60000, ']') + "}",
  };
  for (const std::string& text : cases) {
    std::string error;
    EXPECT_EQ(PreferenceFile::Parse(text, &error), std::nullopt) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

}  // namespace
}  // namespace sky
