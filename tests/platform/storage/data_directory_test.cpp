/*
 * These tests check how the data folder is chosen and then opened. ChoosePath applies its rules to
 * an explicit path and a lookup function for environment variables, so most cases need neither the
 * real environment nor a disk. Open adds the creation of the folder and reports failure through
 * ok(), error() and a log line, which the tests check in scratch folders.
 */
#include "platform/storage/data_directory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/scratch_directory.h"

namespace sky {
namespace {

using testing::ScratchDirectory;
using testing::WriteText;

// The returned function keeps its own copy of the map, so it may outlive the argument. A missing
// name gives nullopt while a name set to "" gives an empty string, which lets a case tell an unset
// variable from an empty one.
DataDirectory::Environment FakeEnvironment(std::map<std::string, std::string> variables) {
  return [variables](std::string_view name) -> std::optional<std::string> {
    auto it = variables.find(std::string(name));
    if (it == variables.end()) return std::nullopt;
    return it->second;
  };
}

TEST(DataDirectory, ChoosesTheFirstRuleThatNamesAFolder) {
  struct Case {
    const char* label;
    std::filesystem::path explicit_path;
    std::map<std::string, std::string> variables;
    std::filesystem::path expected;
  };
  const std::map<std::string, std::string> all = {
      {"SKYLIFT_DATA_DIR", "/data/own"}, {"XDG_DATA_HOME", "/data/xdg"}, {"HOME", "/home/player"}};
  // Going down the first four cases, the winning source is taken away each time, so the next rule
  // has to answer. The last two keep the variable but give it a value that must be passed over.
  const Case cases[] = {
      {"the flag wins", "/flag/dir", all, "/flag/dir"},
      {"then the game's variable", "", all, "/data/own"},
      {"then XDG",
       "",
       {{"XDG_DATA_HOME", "/data/xdg"}, {"HOME", "/home/player"}},
       "/data/xdg/Skylift/Skylift"},
      {"then HOME", "", {{"HOME", "/home/player"}}, "/home/player/.local/share/Skylift/Skylift"},
      {"empty variables are unset",
       "",
       {{"SKYLIFT_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/player"}},
       "/home/player/.local/share/Skylift/Skylift"},
      {"a relative XDG path is ignored",
       "",
       {{"XDG_DATA_HOME", "relative/xdg"}, {"HOME", "/home/player"}},
       "/home/player/.local/share/Skylift/Skylift"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(DataDirectory::ChoosePath(c.explicit_path, FakeEnvironment(c.variables), &error), c.expected)
        << c.label;
    EXPECT_EQ(error, "") << c.label;
  }
}

TEST(DataDirectory, RelativePathsAreMadeAbsolute) {
  std::string error;
  auto chosen = DataDirectory::ChoosePath("rel/dir", FakeEnvironment({}), &error);
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(chosen->is_absolute());
  // The relative path is resolved against the working directory of the process, whatever that is
  // when the test runs.
  EXPECT_EQ(*chosen, std::filesystem::current_path() / "rel/dir");
}

TEST(DataDirectory, NoRuleNamesAFolderWithoutHome) {
  std::string error;
  EXPECT_EQ(DataDirectory::ChoosePath("", FakeEnvironment({}), &error), std::nullopt);
  EXPECT_NE(error, "");

  // The capture has to exist before Open runs, or the error line would be logged with nobody
  // listening.
  LogCapture log;
  DataDirectory opened = DataDirectory::Open("", FakeEnvironment({}));
  EXPECT_FALSE(opened.ok());
  EXPECT_TRUE(log.ContainsError("Cannot find a data directory"));
}

TEST(DataDirectory, OpenCreatesTheFolderAndItsParents) {
  ScratchDirectory scratch;
  // The scratch path is given as XDG_DATA_HOME, so two folder levels are still missing below it
  // and Open has to create both.
  DataDirectory opened =
      DataDirectory::Open("", FakeEnvironment({{"XDG_DATA_HOME", scratch.path().string()}}));
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(opened.path(), scratch.path() / "Skylift" / "Skylift");
  EXPECT_TRUE(std::filesystem::is_directory(opened.path()));

  // Opening an existing folder again is fine.
  EXPECT_TRUE(DataDirectory::Open(opened.path(), FakeEnvironment({})).ok());
}

TEST(DataDirectory, OpenUnderARegularFileFailsWithAnErrorLine) {
  ScratchDirectory scratch;
  WriteText(scratch / "file", "x");
  // The first path is itself a regular file, the second has one as its parent. Neither can become
  // a folder.
  for (const std::filesystem::path& path : {scratch / "file", scratch / "file" / "data"}) {
    LogCapture log;
    DataDirectory opened = DataDirectory::Open(path, FakeEnvironment({}));
    EXPECT_FALSE(opened.ok()) << path;
    EXPECT_TRUE(log.ContainsError("Cannot create the data directory")) << path;
    EXPECT_NE(opened.error(), "");
  }
}

}  // namespace
}  // namespace sky
