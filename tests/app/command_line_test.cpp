/*
 * Checks how a list of arguments becomes CommandLineOptions, or no value and an error text. Good
 * input goes through MustParse and is compared field by field; bad input calls CommandLine::Parse
 * directly, and the message is searched for the option's name. A repeated --seed keeps the value
 * given last, while ads settings pile up in the order they stand, including those read from a
 * file. The closing test feeds random mixtures to the parser, which must report trouble through
 * its result and not by an exception.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app_test_support.h"

namespace sky {
namespace {

using namespace std::chrono;
using Args = std::vector<std::string>;

UtcTime At(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
  return UtcTime(sys_days(year(y) / month(m) / day(d)) + hours(hh) + minutes(mm) + seconds(ss));
}

// A refused line fails the test with the parser's message and yields default options, so the
// caller's other checks still run instead of reading an empty optional.
CommandLineOptions MustParse(const Args& args) {
  std::string error;
  const auto options = CommandLine::Parse(args, &error);
  EXPECT_TRUE(options.has_value()) << error;
  return options.value_or(CommandLineOptions{});
}

TEST(CommandLine, ReadsEveryOption) {
  // Several values sit at an edge: the seed is 2^64 - 1, the largest that fits; the screen size is
  // split by a capital X; a lone dash is a value although it starts like an option; and --after
  // takes 0, which --frame-report refuses.
  const CommandLineOptions o = MustParse({"--headless",
                                          "--script",
                                          "-",
                                          "--data-dir",
                                          "/tmp/sky data",
                                          "--seed",
                                          "18446744073709551615",
                                          "--screen",
                                          "720X1280",
                                          "--construct",
                                          "2",
                                          "15",
                                          "--utc-start",
                                          "2026-01-31T12:30:05+02:00",
                                          "--autoplay",
                                          "5",
                                          "--frame-report",
                                          "2.5",
                                          "--screenshot",
                                          "shot.png",
                                          "--after",
                                          "0",
                                          "--ads",
                                          "fill=0.5",
                                          "--ads",
                                          "unit=a=b",
                                          "--ads",
                                          "empty="});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "-");
  EXPECT_EQ(o.dataDir, "/tmp/sky data");
  EXPECT_EQ(o.seed, std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(o.screen, glm::ivec2(720, 1280));
  // The extra parentheses keep the preprocessor from splitting the braces at their comma.
  EXPECT_EQ(o.construct, (ConstructRequest{2, 15}));
  // 12:30:05 on a clock two hours ahead of UTC is 10:30:05 UTC.
  EXPECT_EQ(o.utcStart, At(2026, 1, 31, 10, 30, 5));
  EXPECT_EQ(o.autoplay, 5);
  EXPECT_EQ(o.frameReportSeconds, 2.5);
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_EQ(o.afterSeconds, 0.0);
  // The split is at the first '=', so unit keeps a=b as its value. Nothing after the '=' is an
  // empty value and not an error.
  const std::vector<AdsSetting> ads = {{"fill", "0.5"}, {"unit", "a=b"}, {"empty", ""}};
  EXPECT_EQ(o.ads, ads);
}

TEST(CommandLine, ExportAndImportEachTakeAFile) {
  EXPECT_EQ(MustParse({"--export", "/tmp/out dir"}).exportFile, "/tmp/out dir");
  EXPECT_EQ(MustParse({"--import", "city.json", "--data-dir", "d"}).importFile, "city.json");
  const CommandLineOptions neither = MustParse({"--headless"});
  // An option left out stays unset, so a caller can test either field as a condition.
  EXPECT_FALSE(neither.exportFile || neither.importFile);
}

TEST(CommandLine, AdsConfigFileJoinsTheAdsSettingsWhereItStands) {
  testing::TempDir dir;
  const std::string file = (dir.path() / "ads.conf").string();
  // The file packs the odd forms together: a comment, blanks around key and value, a Windows line
  // end, an empty line, an empty value and a last line without a newline.
  std::ofstream(file) << "# network\n  fill = 0.5\r\n\nrewardedUnit=\nwatch=2";
  const CommandLineOptions o = MustParse({"--ads", "latency=1", "--ads-config", file, "--ads", "fill=1"});
  // The file's settings land between the two --ads, where --ads-config stands. fill appears twice,
  // 0.5 from the file and 1 from the argument after it, as repeats are not merged here.
  const std::vector<AdsSetting> ads = {
      {"latency", "1"}, {"fill", "0.5"}, {"rewardedUnit", ""}, {"watch", "2"}, {"fill", "1"}};
  EXPECT_EQ(o.ads, ads);
}

TEST(CommandLine, AdsConfigFileThatCannotBeReadOrHasABadLineIsAnError) {
  testing::TempDir dir;
  const std::string file = (dir.path() / "ads.conf").string();
  std::ofstream(file) << "fill=1\n# fine\nlatency\n";
  std::string error;
  EXPECT_FALSE(CommandLine::Parse(Args{"--ads-config", file}, &error).has_value());
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  // A file that cannot be opened is blamed on the option that named it.
  EXPECT_FALSE(CommandLine::Parse(Args{"--ads-config", (dir.path() / "none").string()}, &error).has_value());
  EXPECT_NE(error.find("--ads-config"), std::string::npos) << error;
  EXPECT_FALSE(CommandLine::Parse(Args{"--ads-config"}, &error).has_value());
  EXPECT_FALSE(CommandLine::Parse(Args{"--ads-config", " = 1"}, &error).has_value());
}

TEST(CommandLine, LaterValueOfAnOptionWins) {
  const CommandLineOptions o = MustParse({"--seed", "3", "--seed", "4", "--help"});
  EXPECT_EQ(o.seed, 4u);
  // Help comes back as a flag beside the seed, so acting on it is left to the caller.
  EXPECT_TRUE(o.help);
}

TEST(CommandLine, UtcStartWithoutZoneIsUtc) {
  EXPECT_EQ(MustParse({"--utc-start", "2026-01-31T12:00:00"}).utcStart, At(2026, 1, 31, 12, 0, 0));
  EXPECT_EQ(MustParse({"--utc-start", "2026-01-31T12:00:00Z"}).utcStart, At(2026, 1, 31, 12, 0, 0));
}

struct BadCase {
  Args args;
  std::string mentions;  // the error names the option (or the argument)
};

// The message must let the player find the mistake. For --construct, which takes two values, it
// names the one at fault, TYPE or BLOCKS. The joined form --seed=5 is not accepted, and the whole
// argument appears in the message.
TEST(CommandLine, RejectsBadValuesWithAMessageNamingTheOption) {
  // Some of these would slip through a loose conversion: 18446744073709551616 is 2^64, one more
  // than a seed can hold; 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits; nan makes a
  // test for zero or less come out false; 0x100 is a width of zero, not a hexadecimal number. An
  // option cannot serve as another's missing value, as in --script --headless, and export with
  // import is refused in either order.
  const std::vector<BadCase> cases = {
      {{"--seed"}, "--seed"},
      {{"--seed", "abc"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "12abc"}, "--seed"},
      {{"--seed", "1.5"}, "--seed"},
      {{"--seed", ""}, "--seed"},
      {{"--seed", " 7"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "99999999999999999999999999999"}, "--seed"},
      {{"--screen", "1080"}, "--screen"},
      {{"--screen", "10x"}, "--screen"},
      {{"--screen", "x10"}, "--screen"},
      {{"--screen", "0x100"}, "--screen"},
      {{"--screen", "100000x100"}, "--screen"},
      {{"--screen", "axb"}, "--screen"},
      {{"--screen", "-5x100"}, "--screen"},
      {{"--construct", "1"}, "BLOCKS"},
      {{"--construct"}, "TYPE"},
      {{"--construct", "x", "5"}, "TYPE"},
      {{"--construct", "-1", "5"}, "TYPE"},
      {{"--construct", "1", "0"}, "BLOCKS"},
      {{"--construct", "1", "99999999999999999999"}, "BLOCKS"},
      {{"--construct", "1", "--headless"}, "BLOCKS"},
      {{"--utc-start", "yesterday"}, "--utc-start"},
      {{"--utc-start", "2026-02-30T00:00:00Z"}, "--utc-start"},
      {{"--utc-start", "3000-01-01T00:00:00Z"}, "--utc-start"},
      {{"--utc-start", "1800-01-01T00:00:00Z"}, "--utc-start"},
      {{"--autoplay", "-1"}, "--autoplay"},
      {{"--autoplay", "1e3"}, "--autoplay"},
      {{"--autoplay", "4294967297"}, "--autoplay"},
      {{"--frame-report", "0"}, "--frame-report"},
      {{"--frame-report", "nan"}, "--frame-report"},
      {{"--frame-report", "inf"}, "--frame-report"},
      {{"--after", "-1"}, "--after"},
      {{"--after", "1e300"}, "--after"},
      {{"--after", "soon"}, "--after"},
      {{"--ads", "novalue"}, "--ads"},
      {{"--ads", "=x"}, "--ads"},
      {{"--ads"}, "--ads"},
      {{"--script"}, "--script"},
      {{"--script", "--headless"}, "--script"},
      {{"--data-dir"}, "--data-dir"},
      {{"--screenshot"}, "--screenshot"},
      {{"--export"}, "--export"},
      {{"--import", ""}, "--import"},
      {{"--export", "a.json", "--import", "b.json"}, "cannot go together"},
      {{"--import", "b.json", "--export", "a.json"}, "cannot go together"},
      {{"--bogus"}, "--bogus"},
      {{"--seed=5"}, "--seed=5"},
      {{"extra"}, "extra"},
  };
  for (const BadCase& c : cases) {
    std::string error;
    const auto options = CommandLine::Parse(c.args, &error);
    std::string shown;
    // Brackets make an empty argument or a leading space visible, as in [--seed] [ 7].
    for (const std::string& a : c.args) shown += "[" + a + "] ";
    EXPECT_FALSE(options.has_value()) << shown;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << shown << "-> " << error;
  }
}

TEST(CommandLine, NeverThrowsOnJumbledArguments) {
  // Options are mixed with values that suit some of them and not others, so an option often meets
  // the wrong value or the end of the list.
  const std::vector<std::string> pool = {
      "--headless", "--seed",  "--screen", "--construct", "--utc-start",
      "--ads",      "--after", "-",        "1",           "x",
      "0x0",        "1e9",     "",         "=",           "99999999999999999999"};
  // mt19937 gives the same numbers on each platform for a given seed, so a failing round comes
  // back on the next run.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    Args args;
    // Gives 0 to 5 arguments, the empty list included.
    const int count = static_cast<int>(random() % 6);
    for (int i = 0; i < count; ++i) args.push_back(pool[random() % pool.size()]);
    std::string error;
    // Only an exception fails the test; accepted and refused mixtures are equally fine.
    EXPECT_NO_THROW(CommandLine::Parse(args, &error));
  }
}

}  // namespace
}  // namespace sky
