/*
 * These tests check that replacing a file is all or nothing, and that reading, moving aside and
 * cleaning up keep to their limits. Replace writes a temporary file, flushes it, renames it over
 * the target and flushes the folder. The fault tests first count the calls of a clean replace,
 * then repeat it with a failure or a stop at each of them. Scratch folders serve where real file
 * types matter, and a MemoryFileSystem where a crash has to be simulated.
 */
#include "platform/storage/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/storage/faulty_file_system.h"
#include "platform/storage/memory_file_system.h"
#include "platform/storage/scratch_directory.h"

namespace sky {
namespace {

using testing::ReadText;
using testing::ScratchDirectory;
using testing::WriteText;
using Outcome = FileIo::ReadResult::Outcome;

// The two texts differ in letter, length and last line, so a cut or mixed file equals neither of
// them.
const std::string kOld = std::string(5000, 'o') + "\nold end\n";
const std::string kNew = std::string(7000, 'n') + "\nnew end\n";
const std::filesystem::path kFolder = "/data";
const std::filesystem::path kSave = "/data/save.json";

// The calls one replace of kSave makes, counted on a clean run.
int64_t CallsOfOneReplace() {
  // The file exists beforehand, as in the tests that use this count, so that the counted run takes
  // the same path as theirs.
  MemoryFileSystem memory;
  memory.Put(kSave, kOld);
  FaultyFileSystem faulty(memory);
  std::string failure;
  EXPECT_TRUE(FileIo(faulty).Replace(kSave, kNew, &failure)) << failure;
  return faulty.changes();
}

TEST(FileIo, WritesAndReadsBackTheWholeText) {
  ScratchDirectory dir;
  FileIo io;
  // The explicit length of 10 keeps the text after the nul, where a plain C string would end. The
  // short text after the megabyte shows that no tail of a longer old file remains.
  const std::string texts[] = {"", "one line", std::string("nul\0inside", 10), std::string(1 << 20, 'x'),
                               "Возвращено 100 монет\n"};
  for (const std::string& text : texts) {
    std::string failure;
    ASSERT_TRUE(io.Replace(dir / "file.txt", text, &failure)) << failure;
    const FileIo::ReadResult back = io.Read(dir / "file.txt");
    EXPECT_EQ(back.outcome, Outcome::Read);
    EXPECT_EQ(back.text, text);
  }
  // A listing with just the target shows that the temporaries of all the replaces are gone.
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"file.txt"});
}

TEST(FileIo, AMissingFileIsMissing) {
  ScratchDirectory dir;
  EXPECT_EQ(FileIo().Read(dir / "absent.json").outcome, Outcome::Missing);
  EXPECT_FALSE(FileIo().Exists(dir / "absent.json"));
}

TEST(FileIo, OnlyARegularFileOfAtMost64MegabytesIsRead) {
  ScratchDirectory dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);  // nobody writes: opening it must not wait
  // The link leads to a device that never ends, so the type must be judged on the link's target
  // before any reading.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
  std::filesystem::create_directory(dir / "folder.json");
  WriteText(dir / "huge.json", "");
  std::filesystem::resize_file(dir / "huge.json", FileIo::kMaxReadBytes + 1);  // sparse: costs no disk
  WriteText(dir / "largest.json", "");
  // Exactly the limit is still read, while the file above is one byte longer and refused.
  std::filesystem::resize_file(dir / "largest.json", FileIo::kMaxReadBytes);
  std::filesystem::create_symlink(dir / "largest.json", dir / "link.json");
  struct Case {
    const char* name;
    Outcome outcome;
    const char* reason;
  };
  const Case cases[] = {
      {"pipe.json", Outcome::Unreadable, "not a regular file"},
      {"zero.json", Outcome::Unreadable, "not a regular file"},
      {"folder.json", Outcome::Unreadable, "not a regular file"},
      {"huge.json", Outcome::Unreadable, "longer than 64 MB"},
      {"largest.json", Outcome::Read, ""},
      {"link.json", Outcome::Read, ""},  // a link to a plain file is that file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileIo::ReadResult result = FileIo().Read(dir / c.name);
    EXPECT_EQ(result.outcome, c.outcome);
    // An empty expected reason is found in any string, so this checks nothing for the files that
    // are read.
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
    if (c.outcome == Outcome::Read) {
      EXPECT_EQ(result.text.size(), FileIo::kMaxReadBytes);
    }
  }
}

TEST(FileIo, AFailureAtAnyCallKeepsTheOldFileWholeAndLeavesNoTemporary) {
  const int64_t calls = CallsOfOneReplace();
  // Also guards the loop below: with a count of zero it would run no case and still pass.
  ASSERT_GE(calls, 5);  // create, write, flush, close, rename, flush folder
  for (std::errc error :
       {std::errc::no_space_on_device, std::errc::io_error, std::errc::read_only_file_system}) {
    for (int64_t at = 1; at <= calls; ++at) {
      SCOPED_TRACE("call " + std::to_string(at) + ": " + std::make_error_code(error).message());
      MemoryFileSystem memory;
      memory.Put(kSave, kOld);
      FaultyFileSystem faulty(memory);
      // FailOnce leaves the calls after the failure working, so Replace is able to remove its
      // temporary file.
      faulty.SetPlan({FaultyFileSystem::Fault::FailOnce, at, error});
      std::string failure;
      EXPECT_FALSE(FileIo(faulty).Replace(kSave, kNew, &failure));
      EXPECT_NE(failure.find(std::make_error_code(error).message()), std::string::npos) << failure;
      // Only the last call, the folder's flush, comes after the rename.
      EXPECT_EQ(memory.Contents(kSave), at == calls ? kNew : kOld);
      EXPECT_EQ(memory.Names(kFolder), std::set<std::string>{"save.json"});
    }
  }
}

TEST(FileIo, ACrashAtAnyCallLeavesTheOldOrTheNewFileAndNoTemporaryAfterCleanUp) {
  const int64_t calls = CallsOfOneReplace();
  for (uint64_t seed : {0u, 1u, 2u, 3u, 4u, 5u}) {
    // Stopping at calls + 1 lies beyond the last call of the replace, so that round lets it finish
    // and then crashes.
    for (int64_t at = 1; at <= calls + 1; ++at) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", stop at call " + std::to_string(at));
      MemoryFileSystem memory;
      memory.Put(kSave, kOld);
      FaultyFileSystem faulty(memory);
      faulty.SetPlan({FaultyFileSystem::Fault::Stop, at, std::errc::io_error});
      std::string failure;
      // The result is ignored because both outcomes occur here. What counts is the state of the
      // disk after the crash.
      FileIo(faulty).Replace(kSave, kNew, &failure);
      memory.Crash(seed);

      const std::optional<std::string> after = memory.Contents(kSave);
      EXPECT_TRUE(after == kOld || after == kNew) << (after ? after->size() : 0);
      if (at > calls) {
        EXPECT_EQ(after, kNew) << "a replace that finished is durable";
      }
      // Works on the memory directly, as a restarted program would, because the stopped wrapper
      // would refuse the removal.
      FileIo(memory).RemoveLeftoverTemporaries(kFolder);
      EXPECT_EQ(memory.Names(kFolder), std::set<std::string>{"save.json"});
    }
  }
}

TEST(FileIo, AVanishedFolderIsMadeAgainAndOutlastsACrash) {
  MemoryFileSystem memory;
  memory.Put(kSave, kOld);
  // The file goes before its folder, since a folder must be empty to be removed. Flushing the root
  // makes the removal durable, so the old folder cannot come back with the crash.
  ASSERT_FALSE(memory.Remove(kSave));
  ASSERT_FALSE(memory.Remove(kFolder));
  ASSERT_FALSE(memory.FlushFolder("/"));
  std::string failure;
  ASSERT_TRUE(FileIo(memory).Replace(kSave, kNew, &failure)) << failure;
  // The new text survives only if the recreated folder's own entry in its parent was flushed too,
  // not just the file inside it.
  memory.Crash(0);
  EXPECT_EQ(memory.Contents(kSave), kNew);
}

TEST(FileIo, AFolderThatCannotBeMadeFailsTheWrite) {
  ScratchDirectory dir;
  WriteText(dir / "plain-file", "not a folder");
  std::string failure;
  EXPECT_FALSE(FileIo().Replace(dir / "plain-file" / "save.json", "text", &failure));
  EXPECT_NE(failure.find("creating the temporary file"), std::string::npos) << failure;
  EXPECT_EQ(ReadText(dir / "plain-file"), "not a folder");
}

TEST(FileIo, TheListenerHearsOfEachCompletedReplaceOnly) {
  MemoryFileSystem memory;
  FaultyFileSystem faulty(memory);
  std::vector<std::string> heard;
  FileIo::SetReplacedListener(
      [&heard](const std::filesystem::path& path) { heard.push_back(path.string()); });
  std::string failure;
  FileIo(faulty).Replace(kSave, "one", &failure);
  // Aims at the second call of the next replace, so "two" fails partway. The fault is then used up
  // and "three" goes through.
  faulty.SetPlan({FaultyFileSystem::Fault::FailOnce, faulty.changes() + 2, std::errc::io_error});
  FileIo(faulty).Replace(kSave, "two", &failure);
  FileIo(faulty).Replace("/data/other.json", "three", &failure);
  // The listener is static and holds a reference to the local list, so it must be removed before
  // the list goes out of scope and before other tests replace files.
  FileIo::SetReplacedListener(nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"/data/save.json", "/data/other.json"}));
}

TEST(FileIo, MoveAsideAndCopyAsideKeepEveryUnreadableCopy) {
  MemoryFileSystem memory;
  const FileIo io(memory);
  memory.Put("/data/buildings.json", "first");
  std::string failure;
  const std::optional<std::filesystem::path> first = io.MoveAside("/data/buildings.json", &failure);
  memory.Put("/data/buildings.json", "second");
  const std::optional<std::filesystem::path> second =
      io.CopyAside("/data/buildings.json", "second", &failure);

  ASSERT_TRUE(first && second) << failure;
  // Both calls usually fall within the same second and so get the same time stamp, yet the second
  // copy must not overwrite the first.
  EXPECT_NE(*first, *second);
  EXPECT_EQ(memory.Contents(*first), "first");
  EXPECT_EQ(memory.Contents(*second), "second");
  EXPECT_EQ(memory.Contents("/data/buildings.json"), "second") << "a copy leaves the file in place";
  // NAME.unreadable-YYYYMMDDTHHMMSSZ
  const std::string name = first->filename().string();
  ASSERT_TRUE(name.starts_with("buildings.json.unreadable-")) << name;
  const std::string stamp = name.substr(std::string("buildings.json.unreadable-").size());
  // Eight digits of date, a T, six digits of time and a Z make 16 characters, with the T at index
  // 8 and the Z at index 15.
  ASSERT_EQ(stamp.size(), 16u) << stamp;
  EXPECT_EQ(stamp[8], 'T');
  EXPECT_EQ(stamp[15], 'Z');

  EXPECT_EQ(io.MoveAside("/data/absent.json", &failure), std::nullopt);
  EXPECT_NE(failure.find("renaming"), std::string::npos) << failure;
}

// Names with the .tmp- part are removed. Unreadable copies stay, because they may hold the last
// remains of a user's data.
TEST(FileIo, LeftoverTemporariesGoAndNothingElse) {
  MemoryFileSystem memory;
  for (const char* name : {"buildings.json", "buildings.json.tmp-12-3", "preferences.json.tmp-1-1",
                           "buildings.json.unreadable-20260101T000000Z", "notes.txt"})
    memory.Put(kFolder / name, "x");
  EXPECT_EQ(FileIo(memory).RemoveLeftoverTemporaries(kFolder), 2);
  EXPECT_EQ(
      memory.Names(kFolder),
      (std::set<std::string>{"buildings.json", "buildings.json.unreadable-20260101T000000Z", "notes.txt"}));
}

TEST(FileIo, InputFilesAreReadWholeAndBounded) {
  ScratchDirectory dir;
  WriteText(dir / "script.txt", "wait 1\n");
  std::string failure;
  EXPECT_EQ(FileIo::ReadInput(dir / "script.txt", &failure), "wait 1\n");
  EXPECT_EQ(FileIo::ReadInput(dir / "absent.txt", &failure), std::nullopt);
  EXPECT_EQ(FileIo::ReadInput(dir.path(), &failure), std::nullopt);
  EXPECT_EQ(failure, "it is a folder");
  // Unlike Read, ReadInput does not turn a device away by its type, so it is the length limit that
  // ends the reading of an endless one.
  EXPECT_EQ(FileIo::ReadInput("/dev/zero", &failure), std::nullopt);
  EXPECT_NE(failure.find("longer than 64 MB"), std::string::npos) << failure;
}

}  // namespace
}  // namespace sky
