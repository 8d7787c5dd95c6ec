/*
 * Checks the key-value store for preferences: typed reads and writes in memory, and how they reach
 * the file. A store built on a directory loads its file at once, and changes stay in memory until
 * Save passes them to the shared SaveWriter, whose Flush completes or retries the write. Tests
 * look at the result through a second store that reads the same directory, so they see only what
 * is on disk. A default-constructed store has no file. The fixture runs the writer over a disk
 * that records its calls and can be told to fail.
 */
#include "platform/storage/preference_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/storage/faulty_file_system.h"
#include "platform/storage/file_io.h"
#include "platform/storage/scratch_directory.h"

namespace sky {
namespace {

using testing::ReadText;
using testing::ScratchDirectory;
using testing::WriteText;

// Owns the directory, the disk and the writer shared by the stores of one test. Stores made by
// Store() use writer_, so their writes show up in the disk's trace, while OnDisk builds a separate
// read-only store without it.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_ / std::string(PreferenceStore::kFileName); }
  // A store on the disk whose calls this test counts and can make fail.
  PreferenceStore Store(const std::filesystem::path& dir) { return PreferenceStore(dir, writer_); }
  PreferenceStore Store() { return Store(dir_.path()); }
  // What the next start would read.
  static PreferenceStore OnDisk(const std::filesystem::path& dir) { return PreferenceStore::ReadOnly(dir); }
  // Save followed by Flush, so that the write has either reached the disk or failed by the time
  // this returns.
  void SaveNow(PreferenceStore& store) {
    store.Save();
    writer_.Flush();
  }
  // Files written so far: each replace creates one temporary.
  int writes() const {
    int count = 0;
    for (const auto& call : disk_.trace()) count += call.operation == FileOperation::CreateNew;
    return count;
  }

  ScratchDirectory dir_;
  // Must be declared before writer_, which is built on it: members are constructed in order of
  // declaration and destroyed in reverse.
  FaultyFileSystem disk_{FileSystem::Disk()};
  SaveWriter writer_{FileIo(disk_), SaveWriter::Mode::InLine};
};

TEST_F(PreferenceStoreTest, ValuesSurviveANewStoreOnlyAfterSave) {
  PreferenceStore store = Store();
  store.SetInt("Coins", 500);
  store.SetString("LastIncomeTime", "2026-12-29 22:46:49");
  // The store itself already returns 500 at this point; only the file does not have it yet.
  EXPECT_FALSE(OnDisk(dir_.path()).HasKey("Coins"));

  SaveNow(store);
  PreferenceStore reopened = Store();
  EXPECT_EQ(reopened.GetInt("Coins", 0), 500);
  EXPECT_EQ(reopened.GetString("LastIncomeTime"), "2026-12-29 22:46:49");
  // Loading values from the file does not count as a change.
  EXPECT_FALSE(reopened.HasUnsavedChanges());
}

TEST_F(PreferenceStoreTest, EveryTypedValueReadsBackExactly) {
  const int32_t ints[] = {0, -200, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  const float floats[] = {0.1f,
                          20.0f,
                          -0.0f,
                          1e10f,
                          123.456f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          -std::numeric_limits<float>::min()};
  const std::string texts[] = {"", "Возвращено {0} монет", "quote \" backslash \\ newline \n tab \t",
                               std::string("nul\0byte", 8)};
  {
    // The inner block ends this store before the next one opens, so the values checked below can
    // only come from the file.
    PreferenceStore store = Store();
    for (int32_t i : ints) store.SetInt("int " + std::to_string(i), i);
    // The key uses the float's bits because std::to_string prints six decimals: -0.0f and the
    // smallest normal negative float would both become "-0.000000" and share one key.
    for (float f : floats) store.SetFloat("float " + std::to_string(std::bit_cast<uint32_t>(f)), f);
    for (size_t i = 0; i < std::size(texts); ++i) store.SetString("text " + std::to_string(i), texts[i]);
    store.SetInt("", 7);  // even an empty key
    SaveNow(store);
  }
  PreferenceStore store = Store();
  // The defaults, 1 here and 1.0f below, are not among the stored values, so a lost entry cannot
  // pass as a correct one.
  for (int32_t i : ints) EXPECT_EQ(store.GetInt("int " + std::to_string(i), 1), i);
  for (float f : floats) {
    float back = store.GetFloat("float " + std::to_string(std::bit_cast<uint32_t>(f)), 1.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << f;
  }
  for (size_t i = 0; i < std::size(texts); ++i)
    EXPECT_EQ(store.GetString("text " + std::to_string(i)), texts[i]);
  EXPECT_EQ(store.GetInt(""), 7);
}

TEST_F(PreferenceStoreTest, FileHoldsIntegersFloatsAndTextsReadably) {
  PreferenceStore store = Store();
  store.SetInt("Coins", 500);
  // The file has to show 20.0 and not 20, or the value would read back as an integer and GetFloat
  // would return its default.
  store.SetFloat("ADSTimer_TotalTime", 20.0f);
  store.SetFloat("Fraction", 0.1f);
  store.SetString("Name", "x");
  SaveNow(store);
  EXPECT_EQ(ReadText(File()),
            "{\n"
            "    \"ADSTimer_TotalTime\": 20.0,\n"
            "    \"Coins\": 500,\n"
            "    \"Fraction\": 0.1,\n"
            "    \"Name\": \"x\"\n"
            "}\n");
}

TEST_F(PreferenceStoreTest, KeyOfAnotherTypeReadsAsTheDefault) {
  PreferenceStore store;
  store.SetInt("Coins", 5);
  // Types are not converted: the integer 5 is not offered as 5.0, and the read leaves the entry
  // untouched.
  EXPECT_EQ(store.GetFloat("Coins", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("Coins", "none"), "none");
  EXPECT_TRUE(store.HasKey("Coins"));

  store.SetFloat("Coins", 2.0f);  // a write replaces the type
  EXPECT_EQ(store.GetInt("Coins", -1), -1);
  EXPECT_EQ(store.GetFloat("Coins", 0.0f), 2.0f);

  EXPECT_EQ(store.GetInt("Absent", 42), 42);
  EXPECT_EQ(store.GetString("Absent", "default"), "default");
}

TEST_F(PreferenceStoreTest, SaveWritesOnlyWhenSomethingChanged) {
  PreferenceStore store = Store();
  SaveNow(store);
  EXPECT_EQ(writes(), 0) << "a fresh store has nothing to write";

  store.SetInt("Coins", 500);
  store.SetFloat("T", 1.5f);
  SaveNow(store);
  EXPECT_EQ(writes(), 1);
  SaveNow(store);
  EXPECT_EQ(writes(), 1) << "nothing changed since the last save";

  // Setting a value equal to the held one, or deleting a key that is absent, must not mark the
  // store as changed.
  store.SetInt("Coins", 500);
  store.SetFloat("T", 1.5f);
  store.DeleteKey("Absent");
  SaveNow(store);
  EXPECT_EQ(writes(), 1) << "writing the values already held changes nothing";

  PreferenceStore reopened = Store();
  SaveNow(reopened);
  EXPECT_EQ(writes(), 1) << "nothing changed since the load";

  // Each of these calls differs from the value held at that moment, so the store is marked as
  // changed. It does not compare itself with the file, which already holds 500.
  store.SetInt("Coins", 501);
  store.SetInt("Coins", 500);
  SaveNow(store);
  EXPECT_EQ(writes(), 2) << "a change that was undone is still written once";
}

TEST_F(PreferenceStoreTest, DeletesAreSavedToo) {
  PreferenceStore store = Store();
  store.SetInt("UnderConstruction", 1);
  store.SetInt("PreConstructionCoins", 100);
  store.SetInt("CurrentStage", 2);
  SaveNow(store);

  // Removing a key that exists counts as a change, so the following save rewrites the file without
  // it.
  store.DeleteKey("UnderConstruction");
  store.DeleteKey("PreConstructionCoins");
  SaveNow(store);
  EXPECT_EQ(OnDisk(dir_.path()).Keys(), std::vector<std::string>{"CurrentStage"});

  store.DeleteAll();
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_EQ(OnDisk(dir_.path()).GetInt("CurrentStage"), 2) << "DeleteAll is durable only after Save";
  SaveNow(store);
  EXPECT_TRUE(OnDisk(dir_.path()).Keys().empty());
}

TEST_F(PreferenceStoreTest, KeysAreListedInSortedOrder) {
  PreferenceStore store;
  store.SetInt("LastBlocks", 8);
  store.SetString("LastIncomeTime", "t");
  store.SetInt("Coins", 1);
  store.SetFloat("ADSTimer_TotalTime", 0.0f);
  // The order is by character and not by insertion: LastBlocks comes before LastIncomeTime because
  // B sorts before I.
  EXPECT_EQ(store.Keys(),
            (std::vector<std::string>{"ADSTimer_TotalTime", "Coins", "LastBlocks", "LastIncomeTime"}));
  EXPECT_EQ(store.ToJson(), nlohmann::json::parse(R"({"ADSTimer_TotalTime": 0.0, "Coins": 1,
                                                      "LastBlocks": 8, "LastIncomeTime": "t"})"));
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndDefaultsFollow) {
  // An array, a text or null is valid JSON but not an object, so the store treats it as damaged.
  // JsonFile::Read alone would hand such a value to its caller.
  const std::string cases[] = {"",
                               "{",
                               "{\"Coins\": 5",
                               "{\"Coins\": 5,}",
                               "garbage",
                               "[1, 2]",
                               "\"text\"",
                               "null",
                               std::string("\xff\xfe\0\x01", 4)};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // Each text gets its own directory instead of the fixture's, so the file moved aside in one
    // pass does not add to the entries of the next.
    ScratchDirectory dir;
    const std::filesystem::path file = dir / std::string(PreferenceStore::kFileName);
    WriteText(file, text);

    LogCapture log;
    PreferenceStore store = Store(dir.path());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(store.GetInt("Coins", 0), 0);
    EXPECT_TRUE(log.ContainsError("Unreadable file"));

    std::set<std::string> entries = dir.Entries();
    // The damaged file was renamed: its old name is free until the next save creates it again.
    ASSERT_EQ(entries.size(), 1u);
    const std::filesystem::path aside = dir / *entries.begin();
    EXPECT_TRUE(entries.begin()->starts_with("preferences.json.unreadable-")) << *entries.begin();
    EXPECT_EQ(ReadText(aside), text);

    // The next save starts a fresh file; the damaged one stays as it was.
    store.SetInt("Coins", 500);
    SaveNow(store);
    EXPECT_EQ(OnDisk(dir.path()).GetInt("Coins"), 500);
    EXPECT_EQ(ReadText(aside), text);
  }
}

TEST_F(PreferenceStoreTest, EntryOfAnUnknownTypeIsSkippedWithAnErrorLine) {
  WriteText(File(), R"({
    "Coins": 5, "Time": 1.25, "Text": "t",
    "List": [1], "Object": {}, "Null": null, "Flag": true,
    "Big": 3000000000, "Negative": -3000000000, "Huge": 1e300
  })");
  LogCapture log;
  PreferenceStore store = Store();
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Coins", "Text", "Time"}));
  EXPECT_EQ(store.GetInt("Coins"), 5);
  EXPECT_EQ(store.GetFloat("Time"), 1.25f);
  // Seven skipped entries give one line each, and the eighth line tells where the copy of the file
  // is kept.
  EXPECT_EQ(log.ErrorCount(), 8);
  for (const char* key : {"List", "Object", "Null", "Flag", "Big", "Negative", "Huge"}) {
    EXPECT_TRUE(log.ContainsError("Preference \"" + std::string(key) + "\"")) << key;
  }
  // The file as it was is kept beside it before the skipped entries are lost; the file stays.
  EXPECT_TRUE(log.ContainsError("the file as it was is kept as"));
  const std::set<std::string> entries = dir_.Entries();
  // Unlike a file that cannot be parsed, this one stays in place and a copy is put beside it,
  // which makes two entries.
  ASSERT_EQ(entries.size(), 2u);
  // The set is sorted, and a name sorts before a longer one that begins with it, so the last entry
  // is the copy and the first is preferences.json.
  EXPECT_TRUE(entries.rbegin()->starts_with("preferences.json.unreadable-")) << *entries.rbegin();
  EXPECT_EQ(ReadText(dir_ / *entries.rbegin()), ReadText(File()));
  // Saved again without them.
  EXPECT_TRUE(store.HasUnsavedChanges());
  SaveNow(store);
  EXPECT_EQ(OnDisk(dir_.path()).Keys(), (std::vector<std::string>{"Coins", "Text", "Time"}));
}

TEST_F(PreferenceStoreTest, AFailedSaveIsKeptAndWrittenOnceTheDiskTakesItAgain) {
  // Running as root, permissions do not stop a write; a folder whose parent is a regular file does.
  WriteText(dir_ / "blocker", "");
  const std::filesystem::path data = dir_ / "blocker" / "data";
  PreferenceStore store = Store(data);
  store.SetInt("Coins", 500);

  LogCapture log;
  SaveNow(store);
  EXPECT_TRUE(log.ContainsError("Cannot write"));
  EXPECT_EQ(store.GetInt("Coins"), 500);
  // The mark stays until the write has succeeded, not merely until Save was called.
  EXPECT_TRUE(store.HasUnsavedChanges());

  std::filesystem::remove(dir_ / "blocker");
  std::filesystem::create_directories(data);
  // Flush alone is enough: the writer still holds the failed write and tries it again without
  // another Save. The store then sees that its changes are on disk.
  writer_.Flush();
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(OnDisk(data).GetInt("Coins"), 500);
}

TEST_F(PreferenceStoreTest, AFailedWriteKeepsTheOldPreferences) {
  PreferenceStore store = Store();
  store.SetInt("Coins", 100);
  SaveNow(store);

  store.SetInt("Coins", 200);
  // Counting from the changes already made places the fault inside the coming save, past its
  // start. FailOnce lets later calls through, so the retry below can succeed.
  disk_.SetPlan({FaultyFileSystem::Fault::FailOnce, disk_.changes() + 2, std::errc::no_space_on_device});
  SaveNow(store);
  // The old file is still complete after the failure, because new content goes to a temporary file
  // first and replaces the old one only at the end.
  EXPECT_EQ(OnDisk(dir_.path()).GetInt("Coins"), 100);

  writer_.Flush();
  EXPECT_EQ(OnDisk(dir_.path()).GetInt("Coins"), 200);
}

TEST_F(PreferenceStoreTest, NonFiniteFloatIsRefused) {
  PreferenceStore store;
  store.SetFloat("ADSTimer_TotalTime", 12.0f);
  // JSON has no way to write NaN or infinity. The call is refused with an error line, and the
  // earlier 12.0 stays.
  for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
    LogCapture log;
    store.SetFloat("ADSTimer_TotalTime", bad);
    EXPECT_TRUE(log.ContainsError("not finite"));
    EXPECT_EQ(store.GetFloat("ADSTimer_TotalTime"), 12.0f);
  }
}

TEST_F(PreferenceStoreTest, InMemoryStoreSavesNothing) {
  PreferenceStore store;
  store.SetInt("Coins", 1);
  SaveNow(store);
  // Saving a store without a file still clears the mark, but nothing goes through the fixture's
  // writer.
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(writes(), 0);
}

TEST_F(PreferenceStoreTest, LoadReplacesUnsavedValuesByTheFile) {
  PreferenceStore store = Store();
  store.SetInt("Coins", 100);
  SaveNow(store);
  store.SetInt("Coins", 999);
  store.SetInt("Extra", 1);
  // Load replaces the whole map instead of merging: Coins returns to the saved 100, and Extra,
  // which was never saved, is gone. The store then matches the file, so the mark is cleared as
  // well.
  store.Load();
  EXPECT_EQ(store.GetInt("Coins"), 100);
  EXPECT_FALSE(store.HasKey("Extra"));
  EXPECT_FALSE(store.HasUnsavedChanges());
}

}  // namespace
}  // namespace sky
