/*
 * Writes whole files in the order asked for, on a worker thread or in the caller's own. Write()
 * queues a job under mutex_, and WriteFirst() takes the front one, releases the lock for the disk
 * work, then removes the job or leaves it in front with mayTry_ off. Results gather in outcomes_
 * until Report() logs them from Poll() or Flush(), which keeps logging of write results off the
 * worker.
 */
#include "platform/storage/save_writer.h"

#include <algorithm>
#include <system_error>

#include "platform/core/log.h"
#include "platform/storage/directory_lock.h"

namespace sky {

SaveWriter::SaveWriter(FileIo io, Mode mode, DirectoryLock* lock) : io_(io), mode_(mode), lock_(lock) {
  if (mode_ != Mode::Worker) return;
  try {
    // Started in the body, when the mutex, the queue and the other members Work() uses are already
    // built.
    thread_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    mode_ = Mode::InLine;  // a platform without threads writes between frames instead
  }
}

SaveWriter::~SaveWriter() {
  // Comes before stop_, because Work() returns on stop_ without looking at what is still queued.
  Flush();
  LogUnwritten();
  if (thread_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex, so the worker cannot miss it between testing its condition and
      // falling asleep.
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
}

void SaveWriter::Write(const std::filesystem::path& path, std::string text) {
  // Shared, so that WriteFirst() copies a pointer and not the whole text.
  auto shared = std::make_shared<const std::string>(std::move(text));
  ++asked_;
  {
    std::lock_guard lock(mutex_);
    // A job being written must not take a new text, since it is popped on success and the new text
    // would go with it. With A being written, a second A is queued behind it and a third replaces
    // the second; with A and B waiting, another A goes behind B.
    const bool lastIsBeingWritten = writing_ && queue_.size() == 1;
    if (!queue_.empty() && queue_.back().path == path && !lastIsBeingWritten) {
      queue_.back().text = std::move(shared);
    } else {
      queue_.push_back(Job{path, std::move(shared)});
    }
    mayTry_ = true;
  }
  wake_.notify_one();
}

void SaveWriter::Flush() {
  if (mode_ == Mode::InLine) {
    {
      std::lock_guard lock(mutex_);
      mayTry_ = true;
    }
    RunHere();
  } else {
    std::unique_lock lock(mutex_);
    mayTry_ = true;
    wake_.notify_one();
    // A failed job stays queued, so waiting for an empty queue alone would never end on a full
    // disk; mayTry_ turning false ends the wait too.
    idle_.wait(lock, [this] { return !writing_ && (queue_.empty() || !mayTry_); });
  }
  Report();
}

void SaveWriter::Retry() {
  {
    std::lock_guard lock(mutex_);
    // Acts only when a failure holds the queue back; otherwise the jobs are already free to run.
    if (queue_.empty() || mayTry_) return;
    mayTry_ = true;
  }
  if (mode_ == Mode::InLine) {
    RunHere();
  } else {
    wake_.notify_one();
  }
}

std::vector<SaveWriter::Unwritten> SaveWriter::UnwrittenFiles() const {
  std::lock_guard lock(mutex_);
  std::vector<Unwritten> files;
  // Jobs are written in order, so a failure can only be that of the front job, and lastFailure_ is
  // its reason. A queue of A, B, A lists A and B once each.
  if (queue_.empty() || failed_.count(queue_.front().path) == 0) return files;
  const std::filesystem::path& first = queue_.front().path;
  files.push_back({first, lastFailure_});
  for (const Job& job : queue_) {
    const bool listed =
        std::any_of(files.begin(), files.end(), [&job](const Unwritten& u) { return u.path == job.path; });
    if (!listed) files.push_back({job.path, "it waits for \"" + first.filename().string() + "\""});
  }
  return files;
}

void SaveWriter::LogUnwritten() {
  for (const Unwritten& file : UnwrittenFiles())
    Log::Error("Not saved before the game closed: \"" + file.path.string() + "\" (" + file.why + ")");
}

void SaveWriter::Poll() {
  if (mode_ == Mode::InLine) RunHere();
  Report();
}

// A job stays in the queue while it is being written, so a write under way counts as not current.
bool SaveWriter::IsCurrent(const std::filesystem::path& path) const {
  std::lock_guard lock(mutex_);
  if (failed_.count(path) > 0) return false;
  return std::none_of(queue_.begin(), queue_.end(), [&path](const Job& job) { return job.path == path; });
}

uint64_t SaveWriter::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

uint64_t SaveWriter::failures() const {
  std::lock_guard lock(mutex_);
  return failures_;
}

void SaveWriter::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    // mayTry_ keeps the worker asleep after a failure instead of trying the same job in a tight
    // loop.
    wake_.wait(lock, [this] { return stop_ || (!queue_.empty() && mayTry_); });
    if (stop_) return;
    WriteFirst(lock);
    idle_.notify_all();
  }
}

void SaveWriter::WriteFirst(std::unique_lock<std::mutex>& lock) {
  // A copy, because the path is still needed after pop_front().
  const Job job = queue_.front();
  writing_ = true;
  // The disk work runs unlocked, so Write() and the queries do not wait for it.
  lock.unlock();
  Outcome outcome{job.path, false, {}};
  outcome.ok = Replace(job, &outcome.failure);
  lock.lock();
  writing_ = false;
  if (outcome.ok) {
    queue_.pop_front();
    failed_.erase(job.path);
    ++written_;
  } else {
    // Nothing behind it may be written first: that could put the coins on disk before the city.
    mayTry_ = false;
    failed_.insert(job.path);
    lastFailure_ = outcome.failure;
    ++failures_;
  }
  outcomes_.push_back(std::move(outcome));
}

// Only this one result of Follow() stops the write; with any other the replace goes ahead.
bool SaveWriter::Replace(const Job& job, std::string* failure) {
  // Two games writing one city would each save over the other's buildings.
  if (lock_ && lock_->Follow() == std::errc::resource_unavailable_try_again) {
    *failure = "another game holds its folder now";
    return false;
  }
  if (!io_.Replace(job.path, *job.text, failure)) return false;
  // The write may have made the folder again: the lock goes with it.
  if (lock_) lock_->Follow();
  return true;
}

// Ends at the first failure, since WriteFirst() then turns mayTry_ off.
void SaveWriter::RunHere() {
  std::unique_lock lock(mutex_);
  while (!queue_.empty() && mayTry_) WriteFirst(lock);
}

void SaveWriter::Report() {
  std::vector<Outcome> outcomes;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock and logged after it, so logging does not hold up the worker.
    outcomes.swap(outcomes_);
  }
  for (const Outcome& outcome : outcomes) {
    const std::string name = "\"" + outcome.path.string() + "\"";
    // insert() succeeds only for the first failure: three failures and then a success give one
    // error line and one information line.
    if (!outcome.ok && reported_.insert(outcome.path).second) {
      Log::Error("Cannot write " + name + ", " + outcome.failure +
                 "; the game keeps it in memory and writes it when it can");
    } else if (outcome.ok && reported_.erase(outcome.path) > 0) {
      Log::Info(name + " is written again");
    }
  }
}

}  // namespace sky
