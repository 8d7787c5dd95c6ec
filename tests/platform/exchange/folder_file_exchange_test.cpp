/*
 * Runs a FolderFileExchange over an in-memory disk: an offer writes a text into the folder under a
 * free name, and a pick reads one city file back. An offer's answer comes through a callback
 * during Poll, so the fixture's helpers make the request, poll once and return what the callback
 * stored. The last test needs no exchange object and checks how the folder is chosen from the
 * environment and the folders on disk.
 */
#include "platform/exchange/folder_file_exchange.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/storage/memory_file_system.h"

namespace sky {
namespace {

const std::filesystem::path kFolder = "/home/player/Downloads";

class FolderFileExchangeTest : public ::testing::Test {
 protected:
  FolderFileExchangeTest() : files_(kFolder, FileIo(disk_), "skylift-city-", ".json") {}

  FileExchange::Offered Offer(const std::string& name, const std::string& text) {
    FileExchange::Offered answer;
    bool answered = false;
    // The callback writes to this function's locals by reference, so it has to run before the
    // return; the one Poll below is where it must happen.
    files_.Offer(name, text, [&](const FileExchange::Offered& a) { answer = a, answered = true; });
    EXPECT_FALSE(answered) << "answered inside Offer";
    files_.Poll();
    EXPECT_TRUE(answered);
    return answer;
  }
  FileExchange::Picked Pick() {
    FileExchange::Picked answer;
    files_.Pick([&](const FileExchange::Picked& a) { answer = a; });
    files_.Poll();
    return answer;
  }

  // Declared before files_, whose FileIo is built from it: members are constructed in this order
  // and destroyed in reverse, so the disk is there for the exchange's whole life.
  MemoryFileSystem disk_;
  FolderFileExchange files_;
};

TEST_F(FolderFileExchangeTest, AnOfferKeepsAnOlderFileOfTheSameName) {
  const FileExchange::Offered first = Offer("skylift-city-2026-12-30.json", "one");
  ASSERT_TRUE(first.ok) << first.failure;
  EXPECT_EQ(first.where, "/home/player/Downloads/skylift-city-2026-12-30.json");
  // The name is taken, so the second file gets " (2)" before its extension, and the first keeps
  // its text.
  const FileExchange::Offered second = Offer("skylift-city-2026-12-30.json", "two");
  EXPECT_EQ(second.where, "/home/player/Downloads/skylift-city-2026-12-30 (2).json");
  EXPECT_EQ(disk_.Contents(kFolder / "skylift-city-2026-12-30.json"), "one");
  EXPECT_EQ(disk_.Contents(kFolder / "skylift-city-2026-12-30 (2).json"), "two");
}

TEST_F(FolderFileExchangeTest, APickTakesTheNewestCityFileByDateThenNumber) {
  disk_.CreateFolders(kFolder);
  // Numbers have to compare as numbers: as text, "(10)" would sort before "(2)" and the second
  // file would win. The .txt file has the latest date but the wrong extension, so its date must
  // not count.
  const std::map<std::string, std::string> files = {
      {"skylift-city-2026-12-29.json", "older day"},
      {"skylift-city-2026-12-30.json", "first of the day"},
      {"skylift-city-2026-12-30 (2).json", "second"},
      {"skylift-city-2026-12-30 (10).json", "tenth"},
      {"skylift-city-2027-01-01.txt", "not a city file's name"},
      {"notes.json", "no city file"},
  };
  for (const auto& [name, text] : files) disk_.Put(kFolder / name, text);
  const FileExchange::Picked picked = Pick();
  ASSERT_EQ(picked.outcome, FileExchange::Picked::Outcome::Picked) << picked.failure;
  EXPECT_EQ(picked.name, "skylift-city-2026-12-30 (10).json");
  EXPECT_EQ(picked.text, "tenth");
}

TEST_F(FolderFileExchangeTest, APickWithNoCityFileSaysWhereItLooked) {
  const FileExchange::Picked picked = Pick();
  EXPECT_EQ(picked.outcome, FileExchange::Picked::Outcome::Failed);
  EXPECT_EQ(picked.failure, "no file skylift-city-....json in /home/player/Downloads");
}

TEST(FolderFileExchange, TheFolderIsTheSettingThenDownloadsThenHomeThenTheFallback) {
  MemoryFileSystem disk;
  disk.CreateFolders("/home/a/Downloads");
  disk.CreateFolders("/home/b");
  struct Case {
    std::optional<std::string> setting;
    std::optional<std::string> home;
    const char* folder;
  };
  // A setting wins even though /srv/cities was never created on this disk. /home/b exists without
  // a Downloads folder, so the home folder itself is taken; with neither variable set, the
  // fallback /data is.
  const Case cases[] = {
      {"/srv/cities", "/home/a", "/srv/cities"},
      {"", "/home/a", "/home/a/Downloads"},
      {std::nullopt, "/home/b", "/home/b"},
      {std::nullopt, std::nullopt, "/data"},
      {std::nullopt, "", "/data"},
  };
  for (const Case& c : cases) {
    const auto environment = [&c](std::string_view name) -> std::optional<std::string> {
      return name == "SKYLIFT_EXPORT_DIR" ? c.setting : name == "HOME" ? c.home : std::nullopt;
    };
    EXPECT_EQ(FolderFileExchange::ChooseFolder(environment, "/data", disk), c.folder);
  }
}

}  // namespace
}  // namespace sky
