/*
 * Checks how JSON documents are written, read back, parsed from text and quoted for a log line.
 * Tests that touch the disk write into their own scratch directory and then compare the bytes, the
 * directory's entries or the captured log. Reading has three outcomes: a value, nothing without an
 * error for a missing file, and nothing with an error and a renamed file for text that does not
 * parse. The depth and excerpt tests work on text and values in memory.
 */
#include "platform/storage/json_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/storage/scratch_directory.h"

namespace sky {
namespace {

using testing::ReadText;
using testing::ScratchDirectory;
using testing::WriteText;

TEST(JsonFile, WritesPrettyPrintedWithFourSpacesInMemberOrder) {
  ScratchDirectory dir;
  // ordered_json keeps members in the order they were added, while plain nlohmann::json sorts its
  // keys. Sorting would put blockCount before gridX and break the text comparison below.
  nlohmann::ordered_json record;
  record["gridX"] = 2;
  record["blockCount"] = 8;
  nlohmann::ordered_json document;
  document["list"] = nlohmann::ordered_json::array({record});
  document["pendingCost"] = 139;
  document["empty"] = nlohmann::ordered_json::array();

  ASSERT_TRUE(JsonFile::Write(FileIo(), dir / "buildings.json", document));
  EXPECT_EQ(ReadText(dir / "buildings.json"),
            "{\n"
            "    \"list\": [\n"
            "        {\n"
            "            \"gridX\": 2,\n"
            "            \"blockCount\": 8\n"
            "        }\n"
            "    ],\n"
            "    \"pendingCost\": 139,\n"
            "    \"empty\": []\n"
            "}\n");
  std::optional<nlohmann::json> back = JsonFile::Read(FileIo(), dir / "buildings.json");
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["list"][0]["blockCount"], 8);
}

TEST(JsonFile, InvalidUtf8IsWrittenWithReplacementCharacters) {
  ScratchDirectory dir;
  LogCapture log;
  // The byte 0xFF never occurs in UTF-8, and nlohmann's dump throws on it by default. Write must
  // still succeed and put U+FFFD, the bytes EF BF BD, in its place.
  ASSERT_TRUE(JsonFile::Write(FileIo(), dir / "text.json", nlohmann::json{{"name", "bad \xff byte"}}));
  std::optional<nlohmann::json> back = JsonFile::Read(FileIo(), dir / "text.json");
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["name"], "bad \xef\xbf\xbd byte");
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(JsonFile, MissingFileGivesNothingQuietly) {
  ScratchDirectory dir;
  LogCapture log;
  // A damaged file gives nullopt too, so the empty log is what sets a missing file apart here.
  EXPECT_EQ(JsonFile::Read(FileIo(), dir / "buildings.json"), std::nullopt);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(JsonFile, UnparsableFileIsMovedAsideWithTheReadersError) {
  // 1e999 is well-formed JSON but overflows a double, so the library reports out_of_range for it
  // instead of a parse error. That is why either text is accepted below.
  const std::string cases[] = {
      "", "{\"list\": [", "not json", "{\"a\": 1} trailing", "\xff\xfe\x00\x01", "{\"a\": 1e999}"};
  for (const std::string& text : cases) {
    // A new directory for each text keeps the count of one entry valid on every pass.
    ScratchDirectory dir;
    WriteText(dir / "buildings.json", text);
    LogCapture log;
    EXPECT_EQ(JsonFile::Read(FileIo(), dir / "buildings.json"), std::nullopt) << text;
    EXPECT_TRUE(log.ContainsError("Unreadable file")) << text;
    EXPECT_TRUE(log.ContainsError("parse error") || log.ContainsError("out_of_range")) << text;

    std::set<std::string> entries = dir.Entries();
    // One entry means the file was renamed, not copied: nothing is left under the old name, and
    // the bytes survive under the new one.
    ASSERT_EQ(entries.size(), 1u) << text;
    EXPECT_TRUE(entries.begin()->starts_with("buildings.json.unreadable-")) << *entries.begin();
    EXPECT_EQ(ReadText(dir / *entries.begin()), text);
  }
}

TEST(JsonFile, AnyParsedValueIsGivenToTheCaller) {
  ScratchDirectory dir;
  // Read does not insist on an object at the top level; a caller that needs one has to check for
  // itself. The file also keeps its name, since it parsed.
  WriteText(dir / "buildings.json", "  [1, 2]\n");
  std::optional<nlohmann::json> document = JsonFile::Read(FileIo(), dir / "buildings.json");
  ASSERT_TRUE(document);
  EXPECT_TRUE(document->is_array());
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"buildings.json"});
}

// A document may nest as deep as the limit and no deeper, however it nests, and a refusal says why.
TEST(JsonFile, ParseRefusesWhatNestsDeeperThanTheLimit) {
  // Levels count the containers around the innermost 1, so nested(2, "[", "]") gives "[[1]]".
  auto nested = [](int levels, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += "1";
    for (int i = 0; i < levels; ++i) text += close;
    return text;
  };
  struct Case {
    std::string text;
    bool reads;
  };
  const int limit = JsonFile::kMaxDepth;
  // Arrays and objects are each tried at the limit and one level past it. The last text never
  // closes its brackets, yet it must be refused for its depth, so the depth check has to act
  // before the end of the text is reached.
  const Case cases[] = {
      {nested(limit, "[", "]"), true},
      {nested(limit + 1, "[", "]"), false},
      {nested(limit, "{\"a\":", "}"), true},
      {nested(limit + 1, "{\"a\":", "}"), false},
      {"{\"list\": " + nested(60000, "[", "]") + "}", false},
      {std::string(1000000, '['), false},
  };
  for (const Case& c : cases) {
    std::string error;
    // Declared inside the loop so that a refusal in one case cannot carry over into the next.
    bool tooDeep = false;
    const std::optional<nlohmann::json> document = JsonFile::Parse(c.text, &error, &tooDeep);
    EXPECT_EQ(document.has_value(), c.reads) << c.text.substr(0, 40);
    EXPECT_EQ(tooDeep, !c.reads) << c.text.substr(0, 40);
    if (!c.reads) {
      EXPECT_EQ(error, "it nests deeper than " + std::to_string(limit) + " levels");
    }
  }
}

// A line quotes the start of a value, however large; the rest is never written out.
TEST(JsonFile, AnExcerptIsTheStartOfTheValuesTextAndNoMore) {
  EXPECT_EQ(JsonFile::Excerpt(nlohmann::json::parse(R"({"a": [1, 2.5, "x"]})")), R"({"a":[1,2.5,"x"]})");
  EXPECT_EQ(JsonFile::Excerpt(std::string("bad \xFF")), "\"bad \xEF\xBF\xBD\"");
  nlohmann::json huge = nlohmann::json::array();
  for (int i = 0; i < 1000000; ++i) huge.push_back(i);
  const std::string excerpt = JsonFile::Excerpt(huge);
  // The limit applies to the quoted text alone; the three dots are added on top of it.
  EXPECT_EQ(excerpt.size(), Log::kQuoteLimit + 3);
  EXPECT_TRUE(excerpt.starts_with("[0,1,2,3,"));
  EXPECT_TRUE(excerpt.ends_with("..."));
}

}  // namespace
}  // namespace sky
