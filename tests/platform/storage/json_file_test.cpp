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
  ASSERT_TRUE(JsonFile::Write(FileIo(), dir / "text.json", nlohmann::json{{"name", "bad \xff byte"}}));
  std::optional<nlohmann::json> back = JsonFile::Read(FileIo(), dir / "text.json");
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["name"], "bad \xef\xbf\xbd byte");
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(JsonFile, MissingFileGivesNothingQuietly) {
  ScratchDirectory dir;
  LogCapture log;
  EXPECT_EQ(JsonFile::Read(FileIo(), dir / "buildings.json"), std::nullopt);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(JsonFile, UnparsableFileIsMovedAsideWithTheReadersError) {
  const std::string cases[] = {
      "", "{\"list\": [", "not json", "{\"a\": 1} trailing", "\xff\xfe\x00\x01", "{\"a\": 1e999}"};
  for (const std::string& text : cases) {
    ScratchDirectory dir;
    WriteText(dir / "buildings.json", text);
    LogCapture log;
    EXPECT_EQ(JsonFile::Read(FileIo(), dir / "buildings.json"), std::nullopt) << text;
    EXPECT_TRUE(log.ContainsError("Unreadable file")) << text;
    EXPECT_TRUE(log.ContainsError("parse error") || log.ContainsError("out_of_range")) << text;

    std::set<std::string> entries = dir.Entries();
    ASSERT_EQ(entries.size(), 1u) << text;
    EXPECT_TRUE(entries.begin()->starts_with("buildings.json.unreadable-")) << *entries.begin();
    EXPECT_EQ(ReadText(dir / *entries.begin()), text);
  }
}

TEST(JsonFile, AnyParsedValueIsGivenToTheCaller) {
  ScratchDirectory dir;
  WriteText(dir / "buildings.json", "  [1, 2]\n");
  std::optional<nlohmann::json> document = JsonFile::Read(FileIo(), dir / "buildings.json");
  ASSERT_TRUE(document);
  EXPECT_TRUE(document->is_array());
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"buildings.json"});
}

}  // namespace
}  // namespace sky
