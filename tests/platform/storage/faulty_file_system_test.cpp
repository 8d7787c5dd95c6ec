/*
 * These tests check the file system wrapper that injects faults for the storage tests. It sits
 * over a MemoryFileSystem, numbers the calls that change the disk, and applies a plan made of a
 * fault, a call number and an error. The tests look at the results through the wrapper and also
 * straight into the memory below, to see what really reached the disk.
 */
#include "platform/storage/faulty_file_system.h"

#include <gtest/gtest.h>

#include "platform/storage/memory_file_system.h"

namespace sky {
namespace {

// Each call creates one folder, so call n is the n-th folder.
std::vector<bool> CreateFolders(FaultyFileSystem& fs, int count) {
  // The calls return an error code that converts to true on failure, so it is negated: true in the
  // list means the folder was made.
  std::vector<bool> made;
  for (int i = 1; i <= count; ++i) made.push_back(!fs.CreateFolders("/f" + std::to_string(i)));
  return made;
}

TEST(FaultyFileSystem, APlanDecidesWhichCallsGoWrong) {
  struct Case {
    FaultyFileSystem::Fault fault;
    std::vector<bool> made;
  };
  const Case cases[] = {
      {FaultyFileSystem::Fault::None, {true, true, true, true}},
      {FaultyFileSystem::Fault::FailOnce, {true, false, true, true}},
      {FaultyFileSystem::Fault::FailFromThen, {true, false, false, false}},
      {FaultyFileSystem::Fault::Stop, {true, false, false, false}},
  };
  for (const Case& c : cases) {
    MemoryFileSystem memory;
    FaultyFileSystem fs(memory);
    // The plan strikes at call 2 of 4. FailOnce spoils just that call, while FailFromThen and Stop
    // also refuse calls 3 and 4.
    fs.SetPlan({c.fault, 2, std::errc::no_space_on_device});
    EXPECT_EQ(CreateFolders(fs, 4), c.made);
    EXPECT_EQ(fs.stopped(), c.fault == FaultyFileSystem::Fault::Stop);
  }
}

TEST(FaultyFileSystem, ADiskFailingFromThenOrStoppedGivesInAfterItsPatience) {
  for (const auto fault : {FaultyFileSystem::Fault::FailFromThen, FaultyFileSystem::Fault::Stop}) {
    SCOPED_TRACE(static_cast<int>(fault));
    MemoryFileSystem memory;
    FaultyFileSystem fs(memory);
    fs.SetPlan({fault, 1, std::errc::io_error});
    // The loop normally ends when a call succeeds after kPatience refusals. The second condition
    // stops it one refusal later, so a disk that never gives in fails the test instead of hanging
    // it.
    int64_t refused = 0;
    while (fs.CreateFolders("/f") && refused <= FaultyFileSystem::kPatience) ++refused;
    EXPECT_EQ(refused, FaultyFileSystem::kPatience);
    EXPECT_FALSE(fs.stopped());
    EXPECT_FALSE(fs.CreateFolders("/g"));
    EXPECT_TRUE(memory.EntryExists("/g"));
  }
}

TEST(FaultyFileSystem, OnlyCallsThatChangeTheDiskAreNumbered) {
  MemoryFileSystem memory;
  memory.Put("/d/file", "x");
  FaultyFileSystem fs(memory);
  FileStatus status;
  std::vector<std::string> names;
  ASSERT_FALSE(fs.Status("/d/file", &status));
  ASSERT_FALSE(fs.List("/d", &names));
  ASSERT_FALSE(fs.Rename("/d/file", "/d/moved"));
  ASSERT_FALSE(fs.FlushFolder("/d"));
  // Of the four calls, Status and List merely look, so Rename and FlushFolder make up the count.
  EXPECT_EQ(fs.changes(), 2);
  ASSERT_EQ(fs.trace().size(), 2u);
  EXPECT_EQ(fs.trace()[0].operation, FileOperation::Rename);
  // A rename is recorded under its destination, not its source.
  EXPECT_EQ(fs.trace()[0].path, "/d/moved");
}

TEST(FaultyFileSystem, AStoppedProcessTouchesNothingAndAHealedDiskTakesWritesAgain) {
  MemoryFileSystem memory;
  FaultyFileSystem fs(memory);
  fs.SetPlan({FaultyFileSystem::Fault::FailFromThen, 1, std::errc::read_only_file_system});
  EXPECT_EQ(fs.CreateFolders("/a"), std::errc::read_only_file_system);
  fs.Heal();
  EXPECT_FALSE(fs.CreateFolders("/a"));

  // Call numbers keep running after Heal, so the next call has to be given relative to the count
  // so far.
  fs.SetPlan({FaultyFileSystem::Fault::Stop, fs.changes() + 1, std::errc::io_error});
  EXPECT_TRUE(fs.CreateFolders("/b"));
  FileStatus status;
  EXPECT_TRUE(fs.Status("/a", &status)) << "after the stop even a look fails";
  // Asked directly, because the stopped wrapper refuses even looks. The folder /b never reached
  // the disk.
  EXPECT_EQ(memory.Names("/"), std::set<std::string>{"a"});
}

}  // namespace
}  // namespace sky
