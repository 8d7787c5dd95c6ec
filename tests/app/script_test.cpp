/*
 * Checks how Script::Parse turns text into a list of commands, without starting a game. Each line
 * with content becomes one command with its kind, its line number and the fields its kind uses.
 * One bad line makes the whole parse fail with a message that starts with the line number. Good
 * scripts go through MustParse, bad ones through a table of expected message beginnings, and the
 * last test feeds the parser arbitrary bytes.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sky {
namespace {

using K = ScriptCommandKind;

// A script that does not parse fails the test and comes back empty, so there is no missing value
// to read. Tests that index the commands must check the count with ASSERT_EQ first.
Script MustParse(const std::string& text) {
  std::string error;
  auto script = Script::Parse(text, &error);
  EXPECT_TRUE(script.has_value()) << error;
  return script.value_or(Script{});
}

TEST(Script, ReadsEveryCommandWithItsArguments) {
  const Script script = MustParse(
      "wait 1.5\n"
      "frames 10\n"
      "tap 540 960\n"
      "press 1 2\n"
      "move -3.5 4\n"
      "release\n"
      "click ParamsConfirmButton\n"
      "type BlocksInput 12\n"
      "drop\n"
      "tap-cell 2 3\n"
      "tap-building 0 1\n"
      "wait-until construction.done == true 30\n"
      "expect labels.QualityText != \"100 %\"\n"
      "dump\n"
      "clock -3600\n"
      "ads fill=0.5 latency=2\n"
      "restart\n"
      "quit\n"
      "pinch 540 900 200 400.5\n"
      "wheel 10 20 -1.5\n"
      "key shift-tab\n"
      "away ad on\n");
  const auto& c = script.commands();
  ASSERT_EQ(c.size(), 22u);
  // Stands in the order of the script lines above. The checks further down use fixed positions, so
  // a new command belongs at the end of both, with the count raised.
  const std::vector<K> kinds = {K::Wait,   K::Frames, K::Tap,   K::Press,   K::Move,        K::Release,
                                K::Click,  K::Type,   K::Drop,  K::TapCell, K::TapBuilding, K::WaitUntil,
                                K::Expect, K::Dump,   K::Clock, K::Ads,     K::Restart,     K::Quit,
                                K::Pinch,  K::Wheel,  K::Key,   K::Away};
  for (size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(c[i].kind, kinds[i]) << "command " << i;
    // The script has no blank lines or comments, so command i stands on line i + 1.
    EXPECT_EQ(c[i].line, static_cast<int>(i) + 1);
  }
  EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
  EXPECT_EQ(c[1].frames, 10);
  EXPECT_EQ(c[2].point, glm::vec2(540.0f, 960.0f));
  EXPECT_EQ(c[4].point, glm::vec2(-3.5f, 4.0f));
  EXPECT_EQ(c[6].name, "ParamsConfirmButton");
  EXPECT_EQ(c[7].name, "BlocksInput");
  // The text to type stays a string even when it looks like a number.
  EXPECT_EQ(c[7].typed, "12");
  EXPECT_EQ(c[9].cell, glm::ivec2(2, 3));
  EXPECT_EQ(c[10].cell, glm::ivec2(0, 1));
  EXPECT_EQ(c[11].condition.field(), "construction.done");
  // An unquoted true becomes a JSON boolean, not the text "true".
  EXPECT_EQ(c[11].condition.value(), true);
  EXPECT_DOUBLE_EQ(c[11].seconds, 30.0);
  EXPECT_EQ(c[12].condition.op(), CompareOp::NotEqual);
  EXPECT_EQ(c[12].condition.value(), "100 %");
  // Negative seconds are valid for clock, which can go back, but the error table below rejects
  // them for wait.
  EXPECT_DOUBLE_EQ(c[14].seconds, -3600.0);
  // Settings keep their order, and their values stay text at this stage.
  const std::vector<AdsSetting> ads = {{"fill", "0.5"}, {"latency", "2"}};
  EXPECT_EQ(c[15].ads, ads);
  EXPECT_EQ(c[18].point, glm::vec2(540.0f, 900.0f));
  // The span is not a second point: x is the finger distance at the start and y the distance at
  // the end.
  EXPECT_EQ(c[18].span, glm::vec2(200.0f, 400.5f));
  EXPECT_EQ(c[19].point, glm::vec2(10.0f, 20.0f));
  EXPECT_DOUBLE_EQ(c[19].notches, -1.5);
  EXPECT_EQ(c[20].key, KeyboardFocus::Key::ShiftTab);
  // The script word "ad" stands for FullScreenAd.
  EXPECT_EQ(c[21].away, AwayState::Reason::FullScreenAd);
  EXPECT_TRUE(c[21].on);
}

TEST(Script, SkipsCommentsAndBlankLinesButCountsThemAsLines) {
  const Script script = MustParse("# a test\n\n   \nframes 3   # three frames\r\n\t dump\n#quit\n");
  ASSERT_EQ(script.commands().size(), 2u);
  EXPECT_EQ(script.commands()[0].line, 4);
  EXPECT_EQ(script.commands()[0].frames, 3);
  // The stored text has lost the comment, the spaces before it and the carriage return.
  EXPECT_EQ(script.commands()[0].text, "frames 3");
  EXPECT_EQ(script.commands()[1].line, 5);
}

TEST(Script, QuotedArgumentsHoldSpacesHashesAndEscapes) {
  const Script script = MustParse(
      "type NameInput \"a # b \\\"c\\\" \\\\\"\n"
      "expect labels.X == \"\"\n"
      "expect frame == \"10\"\n"
      "expect frame == 10\n"
      "expect scene == PlanningScene\n");
  const auto& c = script.commands();
  ASSERT_EQ(c.size(), 5u);
  // The script line reads "a # b \"c\" \\" with its quotes. Inside them a hash starts no comment,
  // and a backslash lets a quote or another backslash stand for itself.
  EXPECT_EQ(c[0].typed, "a # b \"c\" \\");
  // An empty pair of quotes is a real argument with an empty value, not a missing one.
  EXPECT_EQ(c[1].condition.value(), "");
  EXPECT_TRUE(c[2].condition.value().is_string());  // quoted: a text, even when it looks like a number
  EXPECT_TRUE(c[3].condition.value().is_number_integer());
  EXPECT_EQ(c[4].condition.value(), "PlanningScene");
}

TEST(Script, EmptyScriptHasNoCommands) {
  // MustParse also checks that the parse succeeded, so an empty text is a valid script and not an
  // error.
  EXPECT_TRUE(MustParse("").commands().empty());
  EXPECT_TRUE(MustParse("\n\n# only a comment\n").commands().empty());
}

struct BadLine {
  std::string script;
  std::string error;  // the start of the message, with the line number
};

TEST(Script, ErrorsNameTheLineAndTheProblem) {
  const std::vector<BadLine> cases = {
      {"jump 3\n", "line 1: unknown command \"jump\""},
      {"# c\n\nframes 1\nJUMP\n", "line 4: unknown command \"JUMP\""},
      {"frames\n", "line 1: frames needs N"},
      {"frames 1 2\n", "line 1: frames needs N"},
      {"frames x\n", "line 1: frames: N must be a whole number"},
      {"frames -1\n", "line 1: frames: N must be"},
      {"frames 99999999999\n", "line 1: frames: N must be"},
      {"frames 1.5\n", "line 1: frames: N must be"},
      {"wait -1\n", "line 1: wait: SECONDS must be"},
      {"wait nan\n", "line 1: wait: SECONDS must be"},
      {"wait 1e10\n", "line 1: wait: SECONDS must be"},
      {"tap 1\n", "line 1: tap needs X Y"},
      {"tap a b\n", "line 1: tap: X must be"},
      {"tap 1 inf\n", "line 1: tap: Y must be"},
      {"press 1 2 3\n", "line 1: press needs X Y"},
      {"release now\n", "line 1: release takes no arguments"},
      {"dump all\n", "line 1: dump takes no arguments"},
      {"click\n", "line 1: click needs NAME"},
      {"type OnlyName\n", "line 1: type needs NAME TEXT"},
      {"type Name \"unterminated\n", "line 1: unterminated"},
      {"tap-cell 1.5 2\n", "line 1: tap-cell: X must be a whole number"},
      {"tap-building 1\n", "line 1: tap-building needs X Y"},
      {"expect frame ~ 1\n", "line 1: expect: OP must be one of"},
      {"expect frame ==\n", "line 1: expect needs FIELD OP VALUE"},
      {"expect \"frame\" == 1\n", "line 1: expect: FIELD must be"},
      {"wait-until frame == 1\n", "line 1: wait-until needs FIELD OP VALUE TIMEOUT"},
      {"wait-until frame == 1 soon\n", "line 1: wait-until: TIMEOUT must be"},
      {"clock x\n", "line 1: clock: SECONDS must be"},
      {"ads\n", "line 1: ads needs KEY=VALUE"},
      {"ads fill\n", "line 1: ads: KEY=VALUE must be"},
      {"ads =1\n", "line 1: ads: KEY=VALUE must be"},
      {"quit now\n", "line 1: quit takes no arguments"},
      {"pinch 1 2 3\n", "line 1: pinch needs X Y FROM TO"},
      {"pinch 1 2 -3 4\n", "line 1: pinch: FROM must be"},
      {"pinch 1 2 3 x\n", "line 1: pinch: TO must be"},
      {"wheel 1 2\n", "line 1: wheel needs X Y NOTCHES"},
      {"wheel 1 2 5000\n", "line 1: wheel: NOTCHES must be"},
      {"key\n", "line 1: key needs NAME"},
      {"key F13\n", "line 1: key: NAME must be one of tab, shift-tab, left"},
      {"away page\n", "line 1: away needs REASON on|off"},
      {"away tab on\n", "line 1: away: REASON must be one of page, minimised, focus, ad"},
      {"away page yes\n", "line 1: away: the state must be one of on, off"},
      {"frames 1\nframes 2\nframes three\nframes 4\n", "line 3: frames: N must be"},
  };
  for (const BadLine& c : cases) {
    // New for each case, so a parse that fails without a message cannot pass on the text of the
    // case before.
    std::string error;
    EXPECT_FALSE(Script::Parse(c.script, &error).has_value()) << c.script;
    // rfind with position 0 looks only at the start, so 0 means that the message begins with the
    // expected text.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.script << " -> " << error;
  }
}

TEST(Script, NeverThrowsOnArbitraryBytes) {
  std::string text;
  // 131 is odd, so each run of 256 steps produces every byte value once: 7, 138, 13 and so on. The
  // 4096 bytes hold 16 such runs, with zero bytes, quotes, hashes and line ends among them.
  for (int i = 0; i < 4096; ++i) text.push_back(static_cast<char>((i * 131 + 7) % 256));
  std::string error;
  EXPECT_NO_THROW(Script::Parse(text, &error));
  // The text ends in a backslash inside an open quote, so a parser that read the escaped character
  // without checking would run past the end. Only exceptions matter here; the parse itself may
  // fail.
  EXPECT_NO_THROW(Script::Parse(std::string("expect a == \"\\"), &error));
}

}  // namespace
}  // namespace sky
