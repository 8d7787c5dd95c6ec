// The game killed outright (SIGKILL) at every call that changes its files, on the real disk with the
// writer on its own thread: the next start finds each file exactly as the last completed replace left
// it, reads it whole, and clears what the killed write left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/game_content.h"
#include "app_test_support.h"
#include "city_data/building_data.h"
#include "platform/core/log.h"
#include "platform/storage/disk_file_system.h"
#include "platform/storage/file_system.h"
#include "platform/storage/preference_store.h"

namespace sky {
namespace {

// Shard p kills at calls p + 1, p + 9, p + 17 and so on, so the eight together take each call once
// and can run side by side. With 30 calls, shard 0 takes 1, 9, 17 and 25.
constexpr int kShards = 8;

// The disk, with the process killed just before its Nth call that changes the disk (never for 0).
// Each replace that completes is first told through `report`, so the parent knows what must be there.
class KillingDisk : public FileSystem {
 public:
  // changes_ is raised before it is compared, so a killAt of 0 is never met and the game runs to
  // its end. A negative report turns reporting off.
  KillingDisk(int64_t killAt, int report) : killAt_(killAt), report_(report) {}

  // Read without the lock, so call it once the game using this disk has ended.
  int64_t changes() const { return changes_; }

  std::error_code CreateNew(const std::filesystem::path& path, Handle* handle) override {
    Admit(FileOperation::CreateNew);
    const std::error_code error = disk_.CreateNew(path, handle);
    std::lock_guard lock(mutex_);
    // Write gets a handle and no path; this entry tells it which file's text to extend.
    if (!error) names_[*handle] = path.string();
    return error;
  }
  std::error_code Write(Handle handle, std::string_view bytes) override {
    Admit(FileOperation::Write);
    const std::error_code error = disk_.Write(handle, bytes);
    std::lock_guard lock(mutex_);
    // Only bytes the disk accepted are added. Nothing clears the text again, so it matches the
    // file as long as no temporary name is used twice in a run.
    if (!error) texts_[names_[handle]].append(bytes);
    return error;
  }
  std::error_code Flush(Handle handle) override {
    Admit(FileOperation::Flush);
    return disk_.Flush(handle);
  }
  std::error_code Close(Handle handle) override {
    Admit(FileOperation::Close);
    return disk_.Close(handle);
  }
  std::error_code OpenForRead(const std::filesystem::path& path, Handle* handle,
                              FileStatus* status) override {
    // Reads skip Admit: they leave the disk as it was, so a kill here would only repeat the state
    // at a neighbouring change.
    return disk_.OpenForRead(path, handle, status);
  }
  std::error_code Read(Handle handle, char* buffer, size_t size, size_t* got) override {
    return disk_.Read(handle, buffer, size, got);
  }
  std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    Admit(FileOperation::Rename);
    const std::error_code error = disk_.Rename(from, to);
    // Admit raises the signal while holding this same mutex, so a kill from another thread cannot
    // cut a report in half.
    std::lock_guard lock(mutex_);
    // The text was gathered under the temporary name and is reported under the final one. A file
    // this run did not write has no text here, and its rename stays unreported.
    if (!error && texts_.count(from.string()) > 0) Report(to.string(), texts_[from.string()]);
    return error;
  }
  std::error_code FlushFolder(const std::filesystem::path& folder) override {
    // A kill ends the process but not the system, so a rename already done stays visible even if
    // the folder was never flushed. The report therefore need not wait for this call.
    Admit(FileOperation::FlushFolder);
    return disk_.FlushFolder(folder);
  }
  std::error_code CreateFolders(const std::filesystem::path& folder) override {
    Admit(FileOperation::CreateFolders);
    return disk_.CreateFolders(folder);
  }
  std::error_code Remove(const std::filesystem::path& path) override {
    Admit(FileOperation::Remove);
    return disk_.Remove(path);
  }
  std::error_code List(const std::filesystem::path& folder, std::vector<std::string>* names) override {
    return disk_.List(folder, names);
  }
  std::error_code Status(const std::filesystem::path& path, FileStatus* status) override {
    return disk_.Status(path, status);
  }
  bool EntryExists(const std::filesystem::path& path) override { return disk_.EntryExists(path); }
  std::error_code LockFolder(const std::filesystem::path& folder,
                             std::unique_ptr<FolderLock>* lock) override {
    return disk_.LockFolder(folder, lock);
  }

 private:
  void Admit(FileOperation operation) {
    if (!ChangesDisk(operation)) return;
    std::lock_guard lock(mutex_);
    // The call being admitted never reaches the disk: with killAt 3, two changes have been let
    // through and the third is lost. SIGKILL cannot be caught and ends all threads, so no
    // destructor or pending write tidies up.
    if (++changes_ == killAt_) ::raise(SIGKILL);
  }
  // Length-prefixed name and text.
  void Report(const std::string& name, const std::string& text) {
    if (report_ < 0) return;
    for (const std::string* part : {&name, &text}) {
      // The size goes first because the text may hold whatever bytes a save has, which leaves none
      // for a separator. The reader is the same program, so the raw integer needs no agreed byte
      // order.
      const uint64_t size = part->size();
      ::write(report_, &size, sizeof size);
      ::write(report_, part->data(), part->size());
    }
  }

  DiskFileSystem disk_;
  int64_t killAt_;
  int report_;
  std::mutex mutex_;
  int64_t changes_ = 0;
  std::map<Handle, std::string> names_;
  std::map<std::string, std::string> texts_;
};

GameSettings Settings(const std::filesystem::path& dir) {
  GameSettings settings;
  settings.seed = 3;
  settings.dataDir = dir;
  settings.utcStart = UtcTime(std::chrono::sys_days(std::chrono::year(2026) / 3 / 1));
  return settings;
}

// A short game as a player plays it: the first start, one construction of two blocks built and
// confirmed, then three seconds of income on the island.
void PlayAGame(FileSystem& fs, const std::filesystem::path& dir) {
  GameSettings settings = Settings(dir);
  settings.construct = ConstructRequest{0, 2};
  settings.fileSystem = &fs;
  GameApp game(settings);
  if (!game.Start()) return;
  game.StepHeadless();
  const std::unique_ptr<Autoplay> player = game.content().MakeAutoplay(1);
  // At 60 frames a second this allows two minutes of play, so a player who gets stuck ends the
  // loop instead of hanging the test.
  for (int frame = 0; frame < 60 * 120 && player->BeforeFrame(game.world()); ++frame) game.StepHeadless();
  for (int frame = 0; frame < 180; ++frame) game.StepHeadless();
}

std::map<std::string, std::string> ReadReports(int fd) {
  std::string all;
  char buffer[4096];
  // read returns 0 only when no process holds the writing end any more. That includes the parent,
  // which must close its own copy first.
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
    all.append(buffer, static_cast<size_t>(got));
  std::map<std::string, std::string> last;
  size_t at = 0;
  // Takes one size and the bytes it announces, and leaves `out` alone if either is incomplete, so
  // a broken tail is dropped. A two-letter name, for instance, uses 8 + 2 bytes.
  auto take = [&](std::string* out) {
    uint64_t size = 0;
    if (at + sizeof size > all.size()) return false;
    std::memcpy(&size, all.data() + at, sizeof size);
    at += sizeof size;
    if (at + size > all.size()) return false;
    *out = all.substr(at, size);
    at += size;
    return true;
  };
  // A file replaced several times is reported several times; the last report wins.
  for (std::string name, text; take(&name) && take(&text);) last[name] = text;
  return last;
}

std::optional<std::string> FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file must differ from an empty one: a kill before the first replace should leave no
  // file at all.
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The calls of one game, counted in this process, and the city it leaves.
struct CleanGame {
  int64_t calls = 0;
  std::optional<std::string> city;
};

const CleanGame& AGame() {
  // Static, so the full game is played once per process however often AGame is called.
  static const CleanGame game = [] {
    CleanGame g;
    testing::TempDir dir;
    KillingDisk counting(0, -1);
    PlayAGame(counting, dir.path() / "data");
    g.calls = counting.changes();
    g.city = FileText(dir.path() / "data" / BuildingData::kSaveFileName);
    return g;
  }();
  return game;
}

class GameAppKill : public ::testing::TestWithParam<int> {
 protected:
  GameAppKill() { Log::SetEcho(false); }
  ~GameAppKill() override { Log::SetEcho(true); }
};

TEST_P(GameAppKill, TheNextStartFindsWhatTheLastCompletedReplaceLeft) {
  const int64_t calls = AGame().calls;
  // Guards the loop below, which would pass without a single kill if no calls were counted.
  ASSERT_GT(calls, 20);
  ASSERT_TRUE(AGame().city);
  ASSERT_NE(AGame().city->find("\"blockCount\": 2"), std::string::npos) << "the building was confirmed";
  int runs = 0;
  for (int64_t at = 1 + GetParam(); at <= calls; at += kShards) {
    SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
    testing::TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // Only the forking thread exists in the child, so the game played there has to start its own
    // writer.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither goes on with the parent's tests nor runs its
    // static destructors.
    if (child == 0) {
      ::close(pipe[0]);
      KillingDisk killing(at, pipe[1]);
      PlayAGame(killing, data);
      ::_exit(0);  // the worker may merge writes, so this run may make fewer calls than `at`
    }
    ::close(pipe[1]);
    // Read to the end before waiting: a child blocked on a full pipe would never exit, and waitpid
    // would never return.
    const std::map<std::string, std::string> done = ReadReports(pipe[0]);
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << status;
    ++runs;

    for (const char* name : {BuildingData::kSaveFileName, PreferenceStore::kFileName.data()}) {
      // No report for a file means that none of its replaces was seen to complete, and the file
      // must then be absent.
      const auto expected = done.find((data / name).string());
      EXPECT_EQ(FileText(data / name),
                expected == done.end() ? std::nullopt : std::optional(expected->second))
          << name;
    }
    // Set up before the start, whose complaints about damaged saves it has to catch.
    LogCapture log;
    GameSettings next = Settings(data);
    next.saveWriting = SaveWriter::Mode::InLine;
    GameApp again(next);
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(log.ErrorCount(), 0) << "each file reads whole";
    for (const auto& entry : std::filesystem::directory_iterator(data))
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
  RecordProperty("kill_runs", runs);
}

// Range leaves out its end, so the parameters are 0 to 7.
INSTANTIATE_TEST_SUITE_P(Shards, GameAppKill, ::testing::Range(0, kShards));

}  // namespace
}  // namespace sky
