#include "platform/core/routine.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/entity.h"

namespace sky {
namespace {
// Game time is a sum of float frame durations; allow for its rounding when a wait is due.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  Clear();
}

void RoutineScheduler::Clear() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
  entries_.clear();
}

void RoutineScheduler::Start(Component* owner, Routine routine, double now) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  entries_.push_back({h, owner, now});
  Resume(entries_.size() - 1, now);
  Compact();
}

void RoutineScheduler::Resume(size_t index, double now) {
  entries_[index].running = true;
  Routine::Handle h = entries_[index].handle;
  h.resume();
  // The vector may have grown while the routine ran (it may have started others).
  Entry& e = entries_[index];
  e.running = false;
  if (h.done() || e.cancelled) {
    h.destroy();
    e.handle = {};
    return;
  }
  e.resumeAt = now + h.promise().waitSeconds;
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (Entry& e : entries_) {
    if (e.owner != owner || !e.handle) continue;
    e.cancelled = true;
    if (!e.running) {
      e.handle.destroy();
      e.handle = {};
    }
  }
}

void RoutineScheduler::ResumeDue(double now) {
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry& e = entries_[i];
    if (!e.handle || e.cancelled || e.running) continue;
    if (e.resumeAt - kTimeSlack > now) continue;
    // A doomed owner's routines wait for its removal, which stops them (or for its rescue).
    if (e.owner && e.owner->entity().destroyed()) continue;
    Resume(i, now);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  // Only compact when nothing is running, so indices held by Resume stay valid.
  if (std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.running; })) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

int RoutineScheduler::PendingCount(const Component* owner) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.handle && !e.cancelled && e.owner == owner;
  }));
}

int RoutineScheduler::PendingCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [](const Entry& e) { return e.handle && !e.cancelled; }));
}

}  // namespace sky
