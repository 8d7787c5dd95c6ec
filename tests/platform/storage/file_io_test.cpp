#include "platform/storage/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/scratch_directory.h"

namespace sky {
namespace {

using testing::ReadText;
using testing::ScratchDirectory;
using testing::WriteText;

constexpr AtomicWriteStep kSteps[] = {
    AtomicWriteStep::AfterTempCreated, AtomicWriteStep::AfterPartialWrite,   AtomicWriteStep::BeforeFileSync,
    AtomicWriteStep::BeforeRename,     AtomicWriteStep::BeforeDirectorySync,
};

class FileIoTest : public ::testing::Test {
 protected:
  void TearDown() override { FileIo::SetStepHook(nullptr); }

  static void FailAt(AtomicWriteStep failing) {
    FileIo::SetStepHook([failing](AtomicWriteStep step) { return step != failing; });
  }

  ScratchDirectory dir_;
  const std::string old_text_ = std::string(5000, 'o') + "\nold end\n";
  const std::string new_text_ = std::string(7000, 'n') + "\nnew end\n";
};

TEST_F(FileIoTest, WritesAndReadsBackTheWholeText) {
  const std::string texts[] = {"", "one line", std::string("nul\0inside", 10), std::string(1 << 20, 'x'),
                               "Возвращено 100 монет\n"};
  for (const std::string& text : texts) {
    ASSERT_TRUE(FileIo::WriteFileAtomic(dir_ / "file.txt", text));
    EXPECT_EQ(FileIo::ReadWholeFile(dir_ / "file.txt"), text);
  }
  EXPECT_EQ(dir_.Entries(), std::set<std::string>{"file.txt"});
}

TEST_F(FileIoTest, ReadingAMissingFileGivesNothingQuietly) {
  LogCapture log;
  EXPECT_EQ(FileIo::ReadWholeFile(dir_ / "absent.json"), std::nullopt);
  EXPECT_FALSE(FileIo::FileExists(dir_ / "absent.json"));
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(FileIoTest, ReadingSomethingUnreadableLogsAnError) {
  std::filesystem::create_directory(dir_ / "folder.json");
  LogCapture log;
  EXPECT_EQ(FileIo::ReadWholeFile(dir_ / "folder.json"), std::nullopt);
  EXPECT_TRUE(log.ContainsError("Cannot read"));
}

TEST_F(FileIoTest, FailureAtAnyStepKeepsTheOldFileWholeAndLeavesNoTemporary) {
  for (AtomicWriteStep step : kSteps) {
    SCOPED_TRACE(AtomicWriteStepName(step));
    WriteText(dir_ / "save.json", old_text_);
    FailAt(step);
    LogCapture log;
    EXPECT_FALSE(FileIo::WriteFileAtomic(dir_ / "save.json", new_text_));
    EXPECT_TRUE(log.ContainsError("Cannot write"));
    // Only the last step comes after the rename: then the new file is already whole in place.
    const std::string& expected = step == AtomicWriteStep::BeforeDirectorySync ? new_text_ : old_text_;
    EXPECT_EQ(ReadText(dir_ / "save.json"), expected);
    EXPECT_EQ(dir_.Entries(), std::set<std::string>{"save.json"});
  }
}

TEST_F(FileIoTest, FailureBeforeTheRenameCreatesNoFile) {
  for (AtomicWriteStep step : kSteps) {
    if (step == AtomicWriteStep::BeforeDirectorySync) continue;
    SCOPED_TRACE(AtomicWriteStepName(step));
    FailAt(step);
    EXPECT_FALSE(FileIo::WriteFileAtomic(dir_ / "new.json", new_text_));
    EXPECT_TRUE(dir_.Entries().empty());
  }
}

TEST_F(FileIoTest, CrashAtAnyStepLeavesTheOldOrTheNewFileAndTheNextWriteCleansUp) {
  for (AtomicWriteStep step : kSteps) {
    SCOPED_TRACE(AtomicWriteStepName(step));
    WriteText(dir_ / "save.json", old_text_);
    // The process dies in the middle of the write, as at a power cut.
    EXPECT_EXIT(
        {
          FileIo::SetStepHook([step](AtomicWriteStep at) {
            if (at == step) std::_Exit(3);
            return true;
          });
          FileIo::WriteFileAtomic(dir_ / "save.json", new_text_);
        },
        ::testing::ExitedWithCode(3), "");
    const std::string& expected = step == AtomicWriteStep::BeforeDirectorySync ? new_text_ : old_text_;
    EXPECT_EQ(ReadText(dir_ / "save.json"), expected);

    ASSERT_TRUE(FileIo::WriteFileAtomic(dir_ / "save.json", "after"));
    EXPECT_EQ(ReadText(dir_ / "save.json"), "after");
    EXPECT_EQ(dir_.Entries(), std::set<std::string>{"save.json"});
  }
}

TEST_F(FileIoTest, WriteIntoAFolderThatCannotExistFailsWithAnErrorLine) {
  WriteText(dir_ / "plain-file", "not a folder");
  LogCapture log;
  EXPECT_FALSE(FileIo::WriteFileAtomic(dir_ / "plain-file" / "save.json", "text"));
  EXPECT_TRUE(log.ContainsError("Cannot write"));
  EXPECT_EQ(ReadText(dir_ / "plain-file"), "not a folder");
}

TEST_F(FileIoTest, MoveAsideKeepsEveryUnreadableCopy) {
  WriteText(dir_ / "buildings.json", "first");
  std::optional<std::filesystem::path> first = FileIo::MoveAside(dir_ / "buildings.json");
  WriteText(dir_ / "buildings.json", "second");
  std::optional<std::filesystem::path> second = FileIo::MoveAside(dir_ / "buildings.json");

  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_FALSE(FileIo::FileExists(dir_ / "buildings.json"));
  EXPECT_EQ(ReadText(*first), "first");
  EXPECT_EQ(ReadText(*second), "second");
  // NAME.unreadable-YYYYMMDDTHHMMSSZ
  std::string name = first->filename().string();
  ASSERT_TRUE(name.starts_with("buildings.json.unreadable-")) << name;
  std::string stamp = name.substr(std::string("buildings.json.unreadable-").size());
  ASSERT_EQ(stamp.size(), 16u) << stamp;
  EXPECT_EQ(stamp[8], 'T');
  EXPECT_EQ(stamp[15], 'Z');
}

TEST_F(FileIoTest, MoveAsideOfAMissingFileLogsAnError) {
  LogCapture log;
  EXPECT_EQ(FileIo::MoveAside(dir_ / "absent.json"), std::nullopt);
  EXPECT_TRUE(log.ContainsError("Cannot move"));
}

}  // namespace
}  // namespace sky
