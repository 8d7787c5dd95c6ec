#include "platform/storage/save_writer.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/faulty_file_system.h"
#include "platform/storage/memory_file_system.h"

namespace sky {
namespace {

const std::filesystem::path kCity = "/data/buildings.json";
const std::filesystem::path kPrefs = "/data/preferences.json";

// The files each completed replace put in place, in order.
std::vector<std::string> Replaced(const FaultyFileSystem& fs) {
  std::vector<std::string> renamed;
  for (const auto& call : fs.trace())
    if (call.operation == FileOperation::Rename)
      renamed.push_back(std::filesystem::path(call.path).filename());
  return renamed;
}

// Holds every write on the disk until the test lets it go: a slow phone's flash.
class GateFileSystem : public FaultyFileSystem {
 public:
  using FaultyFileSystem::FaultyFileSystem;
  std::error_code CreateNew(const std::filesystem::path& path, Handle* handle) override {
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    --waiting_;
    lock.unlock();
    return FaultyFileSystem::CreateNew(path, handle);
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  void WaitForAWriter() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_ > 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
  int waiting_ = 0;
};

class SaveWriterModes : public ::testing::TestWithParam<SaveWriter::Mode> {
 protected:
  SaveWriterModes() { memory_.CreateFolders("/data"); }
  MemoryFileSystem memory_;
  FaultyFileSystem disk_{memory_};
};

TEST_P(SaveWriterModes, WritesInTheOrderAskedAndMergesOnlyARepeatOfTheLastFile) {
  {
    SaveWriter writer(FileIo(disk_), GetParam());
    writer.Write(kPrefs, "p1");
    writer.Write(kCity, "c1");
    writer.Write(kPrefs, "p2");
    writer.Write(kPrefs, "p3");  // p2 had not begun: only p3 is written
    writer.Flush();
    EXPECT_TRUE(writer.IsCurrent(kCity));
    EXPECT_TRUE(writer.IsCurrent(kPrefs));
  }
  const std::vector<std::string> replaced = Replaced(disk_);
  // A worker may have begun p1 before c1 was asked for, never p2 before c1.
  ASSERT_GE(replaced.size(), 3u);
  EXPECT_EQ(replaced[replaced.size() - 2], "buildings.json");
  EXPECT_EQ(replaced.back(), "preferences.json");
  EXPECT_EQ(memory_.Contents(kPrefs), "p3");
  EXPECT_EQ(memory_.Contents(kCity), "c1");
}

TEST_P(SaveWriterModes, AFailingWriteHoldsBackWhatFollowsIsLoggedOnceAndAgainWhenWritten) {
  SaveWriter writer(FileIo(disk_), GetParam());
  LogCapture log;
  disk_.SetPlan({FaultyFileSystem::Fault::FailFromThen, 1, std::errc::no_space_on_device});
  writer.Write(kCity, "city with the new building");
  writer.Flush();
  for (int second = 0; second < 5; ++second) {
    writer.Write(kPrefs, "coins " + std::to_string(second));
    writer.Poll();
    writer.Flush();
  }
  // One try for each write asked for and each flush at most, never more: a writer that tried again
  // and again would wear the disk out (here it gives in after FaultyFileSystem::kPatience tries).
  EXPECT_GE(writer.failures(), 6u);
  EXPECT_LE(writer.failures(), 12u);
  EXPECT_EQ(log.Count(LogLevel::Error, "Cannot write \"/data/buildings.json\""), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "No space left on device"), 1);
  EXPECT_EQ(log.ErrorCount(), 1) << "the coins wait behind the city and fail with it, quietly";
  EXPECT_FALSE(writer.IsCurrent(kCity));
  EXPECT_FALSE(writer.IsCurrent(kPrefs));
  EXPECT_EQ(memory_.Names("/data"), std::set<std::string>{});

  disk_.Heal();
  writer.Flush();
  EXPECT_EQ(memory_.Contents(kCity), "city with the new building");
  EXPECT_EQ(memory_.Contents(kPrefs), "coins 4");
  EXPECT_TRUE(log.ContainsInfo("\"/data/buildings.json\" is written again"));
  EXPECT_TRUE(writer.IsCurrent(kCity));
}

TEST_P(SaveWriterModes, WhatIsAskedForIsWrittenWhenTheWriterGoes) {
  {
    SaveWriter writer(FileIo(disk_), GetParam());
    writer.Write(kCity, "last city");
  }
  EXPECT_EQ(memory_.Contents(kCity), "last city");
}

// The files a failure holds back are named, the failing one first with why; a retry writes them
// once the disk takes them, with no new save asked for.
TEST_P(SaveWriterModes, WhatAFailureHoldsBackIsNamedAndARetryWritesIt) {
  SaveWriter writer(FileIo(disk_), GetParam());
  LogCapture log;
  EXPECT_TRUE(writer.UnwrittenFiles().empty());
  disk_.SetPlan({FaultyFileSystem::Fault::FailFromThen, 1, std::errc::read_only_file_system});
  writer.Write(kCity, "city");
  writer.Write(kPrefs, "coins");
  writer.Flush();
  const std::vector<SaveWriter::Unwritten> held = writer.UnwrittenFiles();
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].path, kCity);
  EXPECT_EQ(held[0].why, "creating the temporary file: Read-only file system");
  EXPECT_EQ(held[1].path, kPrefs);
  EXPECT_EQ(held[1].why, "it waits for \"buildings.json\"");

  writer.Retry();
  writer.Flush();
  EXPECT_EQ(writer.UnwrittenFiles().size(), 2u) << "still read-only";
  disk_.Heal();
  writer.Retry();
  writer.Poll();
  writer.Flush();
  EXPECT_TRUE(writer.UnwrittenFiles().empty());
  EXPECT_EQ(memory_.Contents(kCity), "city");
  EXPECT_EQ(memory_.Contents(kPrefs), "coins");
}

// The game closes while the disk is full: the writer tries once more, and each file it could not
// write gets its own line, not only the first.
TEST_P(SaveWriterModes, AtTheCloseEachFileNotWrittenIsLogged) {
  LogCapture log;
  {
    SaveWriter writer(FileIo(disk_), GetParam());
    disk_.SetPlan({FaultyFileSystem::Fault::FailFromThen, 1, std::errc::no_space_on_device});
    writer.Write(kCity, "city");
    writer.Write(kPrefs, "coins");
    writer.Poll();
  }
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "Not saved before the game closed: \"/data/buildings.json\" (creating "
                      "the temporary file: No space left on device)"),
            1);
  EXPECT_EQ(log.Count(LogLevel::Error,
                      "Not saved before the game closed: \"/data/preferences.json\" (it "
                      "waits for \"buildings.json\")"),
            1);
}

INSTANTIATE_TEST_SUITE_P(SaveWriter, SaveWriterModes,
                         ::testing::Values(SaveWriter::Mode::Worker, SaveWriter::Mode::InLine),
                         [](const auto& info) {
                           return info.param == SaveWriter::Mode::Worker ? "Worker" : "InLine";
                         });

TEST(SaveWriter, TheWorkerWritesOffTheCallersThread) {
  MemoryFileSystem memory;
  memory.CreateFolders("/data");
  GateFileSystem gate(memory);
  SaveWriter writer(FileIo(gate), SaveWriter::Mode::Worker);
  ASSERT_EQ(writer.mode(), SaveWriter::Mode::Worker);
  // The disk holds the write, yet asking for more returns at once.
  writer.Write(kCity, "c1");
  gate.WaitForAWriter();
  for (int i = 0; i < 100; ++i) writer.Write(kPrefs, "p" + std::to_string(i));
  writer.Poll();
  EXPECT_FALSE(writer.IsCurrent(kCity));
  EXPECT_TRUE(memory.Names("/data").empty());
  gate.Open();
  writer.Flush();
  EXPECT_EQ(memory.Contents(kPrefs), "p99");
  EXPECT_EQ(writer.written(), 2u) << "the hundred coin saves behind the city became one";
}

TEST(SaveWriter, InLineWritesWaitForTheEndOfTheFrame) {
  MemoryFileSystem memory;
  memory.CreateFolders("/data");
  SaveWriter writer(FileIo(memory), SaveWriter::Mode::InLine);
  writer.Write(kPrefs, "p1");
  writer.Write(kPrefs, "p2");
  EXPECT_EQ(memory.Contents(kPrefs), std::nullopt);
  writer.Poll();
  EXPECT_EQ(memory.Contents(kPrefs), "p2");
  EXPECT_EQ(writer.written(), 1u);
}

}  // namespace
}  // namespace sky
