#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/file_io.h"

namespace sky {

class DirectoryLock;

// Writes the game's whole files (each an atomic replace) so that saving never holds a frame: on a
// worker thread where the platform has threads, otherwise on the main thread once per frame, at
// Poll(). Writes are made in the order they were asked for, so after a crash the disk holds a state
// the game passed through (the city saved before the coins it paid, say). Two rules keep that order:
// - a write replaces the one asked for just before it when that is of the same file and has not
//   begun (the in-between state is skipped, no write overtakes another);
// - a write that fails stays first in line and is tried again at the next write asked for, or at the
//   next Flush(); nothing behind it is written before it is.
// What happened is told on the main thread at Poll() or Flush(): a file that cannot be written gets
// one error line, and an information line once it is written again. The writer goes with one more
// try, after which each file it still could not write gets an error line of its own.
class SaveWriter {
 public:
  enum class Mode { Worker, InLine };

  // In Worker mode a thread is started; where none can be, the writer works in-line. With a lock, each
  // write first makes sure the game still holds the directory it writes to (DirectoryLock::Follow):
  // a write into a directory another game holds now fails, as a full disk does.
  SaveWriter(FileIo io, Mode mode, DirectoryLock* lock = nullptr);
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;
  // Flushes (one more try of what failed), logs each file still not written, then lets the thread go.
  ~SaveWriter();

  Mode mode() const { return mode_; }
  const FileIo& io() const { return io_; }

  // Asks for `path` to hold `text`. Returns at once.
  void Write(const std::filesystem::path& path, std::string text);
  // Makes (or tries once more) every write asked for so far, and returns when each has been made or
  // has failed: at exit, at a suspend and at a scene change.
  void Flush();
  // Main thread, once a frame: tells what finished; in-line, makes the writes asked for since.
  void Poll();

  // Tries the write that failed once more, now, without waiting for a new write to be asked for (the
  // game does so every few seconds while one waits).
  void Retry();

  // True when no write of `path` waits or failed last: what the game holds is what the file holds.
  bool IsCurrent(const std::filesystem::path& path) const;
  // The files held back by a write that failed: the failing one first, with why, then each file
  // waiting behind it. Empty while the disk takes the writes.
  struct Unwritten {
    std::filesystem::path path;
    std::string why;
  };
  std::vector<Unwritten> UnwrittenFiles() const;
  // Writes asked for so far (main thread; the same count whichever thread writes them).
  uint64_t asked() const { return asked_; }
  // Writes that reached the disk, and those that failed, so far.
  uint64_t written() const;
  uint64_t failures() const;

 private:
  struct Job {
    std::filesystem::path path;
    std::shared_ptr<const std::string> text;
  };
  struct Outcome {
    std::filesystem::path path;
    bool ok = false;
    std::string failure;
  };

  void Work();
  // Writes the first job; called with the lock held, which it lets go while writing.
  void WriteFirst(std::unique_lock<std::mutex>& lock);
  void RunHere();
  void Report();
  void LogUnwritten();

  // One replace, under the lock's rule.
  bool Replace(const Job& job, std::string* failure);

  FileIo io_;
  Mode mode_;
  DirectoryLock* lock_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // work for the thread, or the end
  std::condition_variable idle_;  // the thread has nothing it may do
  std::deque<Job> queue_;         // the first stays until it is written
  bool writing_ = false;          // the first job is being written
  bool mayTry_ = true;            // false after the first job failed, until a new write or a flush
  bool stop_ = false;
  std::vector<Outcome> outcomes_;
  std::set<std::filesystem::path> failed_;  // files whose last write failed
  std::string lastFailure_;                 // why the first job failed
  uint64_t written_ = 0;
  uint64_t failures_ = 0;

  std::set<std::filesystem::path> reported_;  // main thread: failures logged, not yet written again
  uint64_t asked_ = 0;                        // main thread
  std::thread thread_;
};

}  // namespace sky
