/*
 * Checks the in-memory file system that stands in for a disk, above all what a simulated crash
 * leaves behind. File content and folder entries become durable separately: Flush covers the bytes
 * of a file, FlushFolder the names in a folder. The seed given to Crash decides how much of the
 * unflushed state survives. Calls return an error value that is false on success, so ASSERT_FALSE
 * here means that the call worked.
 */
#include "platform/storage/memory_file_system.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

// Writes a file as a careless program would: the steps that make it durable are each optional.
void Write(MemoryFileSystem& fs, const std::filesystem::path& path, const std::string& text, bool flush) {
  FileSystem::Handle handle = 0;
  // ASSERT macros need a function returning void and leave only this helper when they fail; the
  // calling test carries on.
  ASSERT_FALSE(fs.CreateNew(path, &handle));
  ASSERT_FALSE(fs.Write(handle, text));
  if (flush) {
    ASSERT_FALSE(fs.Flush(handle));
  }
  ASSERT_FALSE(fs.Close(handle));
}

TEST(MemoryFileSystem, ACrashDropsWhatWasNotFlushed) {
  MemoryFileSystem fs;
  ASSERT_FALSE(fs.CreateFolders("/d"));
  // Makes the entry "/d" itself durable, so that the crash acts on what is inside the folder.
  ASSERT_FALSE(fs.FlushFolder("/"));
  Write(fs, "/d/kept", "kept", /*flush=*/true);
  Write(fs, "/d/unflushed", "lost text", /*flush=*/false);
  // Both names written so far become durable here, but not the bytes of "unflushed". The new file
  // and the rename come later, so their folder changes are still pending at the crash.
  ASSERT_FALSE(fs.FlushFolder("/d"));
  Write(fs, "/d/new", "new", /*flush=*/true);  // its folder entry is not flushed
  ASSERT_FALSE(fs.Rename("/d/kept", "/d/renamed"));

  // With seed 0 nothing unflushed survives: the rename is undone, "new" disappears and "unflushed"
  // keeps its name with no bytes.
  fs.Crash(0);
  EXPECT_EQ(fs.Names("/d"), (std::set<std::string>{"kept", "unflushed"}));
  EXPECT_EQ(fs.Contents("/d/kept"), "kept");
  EXPECT_EQ(fs.Contents("/d/unflushed"), "") << "cut back to its flushed length";
}

TEST(MemoryFileSystem, OtherSeedsKeepAnyPartOfWhatWasNotFlushed) {
  std::set<size_t> lengths;
  std::set<bool> newFileKept;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    // Each seed starts from the same fresh state, so differences in the outcome come from the seed
    // alone.
    MemoryFileSystem fs;
    ASSERT_FALSE(fs.CreateFolders("/d"));
    ASSERT_FALSE(fs.FlushFolder("/"));
    Write(fs, "/d/file", "0123456789", /*flush=*/false);
    fs.Crash(seed);
    // No value means the name was lost, which can happen because "/d" was never flushed after the
    // file was created.
    const std::optional<std::string> text = fs.Contents("/d/file");
    newFileKept.insert(text.has_value());
    if (text) {
      lengths.insert(text->size());
      // Whatever survives is a prefix of the written text, never other bytes.
      EXPECT_EQ(*text, std::string("0123456789").substr(0, text->size()));
    }
  }
  EXPECT_EQ(newFileKept, (std::set<bool>{false, true}));
  EXPECT_GT(lengths.size(), 3u);
}

TEST(MemoryFileSystem, ACrashClosesEveryHandleAndWhatIsDurableStays) {
  MemoryFileSystem fs;
  // Put needs no flush and no existing folder: the file is there in full after the crash.
  fs.Put("/d/file", "durable");
  FileSystem::Handle handle = 0;
  ASSERT_FALSE(fs.CreateNew("/d/open", &handle));
  fs.Crash(3);
  EXPECT_EQ(fs.Write(handle, "x"), std::errc::bad_file_descriptor);
  EXPECT_EQ(fs.Contents("/d/file"), "durable");
}

TEST(MemoryFileSystem, CallsFailAsTheDiskWould) {
  MemoryFileSystem fs;
  fs.Put("/d/file", "x");
  FileSystem::Handle handle = 0;
  EXPECT_EQ(fs.CreateNew("/d/file", &handle), std::errc::file_exists);
  EXPECT_EQ(fs.CreateNew("/missing/file", &handle), std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs.CreateNew("/d/file/inside", &handle), std::errc::not_a_directory);
  EXPECT_EQ(fs.Remove("/d"), std::errc::directory_not_empty);
  EXPECT_EQ(fs.Rename("/d/absent", "/d/file"), std::errc::no_such_file_or_directory);
  EXPECT_EQ(fs.CreateFolders("/d/file/sub"), std::errc::not_a_directory);
  FileStatus status;
  // A missing path is not an error for Status; the call succeeds and reports the kind Missing.
  ASSERT_FALSE(fs.Status("/d/absent", &status));
  EXPECT_EQ(status.kind, FileKind::Missing);
  ASSERT_FALSE(fs.Status("/d/file", &status));
  EXPECT_EQ(status.kind, FileKind::Regular);
  EXPECT_EQ(status.size, 1u);
}

TEST(MemoryFileSystem, AFolderLockIsExclusiveUntilItGoes) {
  MemoryFileSystem fs;
  ASSERT_FALSE(fs.CreateFolders("/d"));
  std::unique_ptr<FolderLock> first, second;
  ASSERT_FALSE(fs.LockFolder("/d", &first));
  EXPECT_EQ(fs.LockFolder("/d", &second), std::errc::resource_unavailable_try_again);
  // Destroying the lock object releases the folder. Until then a second attempt fails at once
  // instead of waiting.
  first.reset();
  EXPECT_FALSE(fs.LockFolder("/d", &second));
}

}  // namespace
}  // namespace sky
