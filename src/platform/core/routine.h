#pragma once

#include <exception>
#include <utility>
#include <vector>

#include "platform/core/std_compat.h"

namespace sky {

class Component;

// A routine is a coroutine that waits game time between its steps:
//   Routine Blink() { co_await WaitSeconds(0.5f); ... }
//   StartRoutine(Blink());
// It runs at once up to its first wait and then resumes in the frame loop.
class Routine {
 public:
  struct promise_type {
    double waitSeconds = 0.0;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// co_await WaitSeconds(s): resume in the first frame whose game time is at least s later.
// A wait of zero resumes at the next routine step of the frame loop.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
  void await_resume() const noexcept {}
};

// Pending routines of a world, resumed after the per-frame steps.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  void Start(Component* owner, Routine routine, double now);
  void StopAll(const Component* owner);
  // Resume every routine whose wait has elapsed at game time now, except those of destroyed objects.
  void ResumeDue(double now);
  int PendingCount(const Component* owner) const;
  int PendingCount() const;
  void Clear();

 private:
  struct Entry {
    Routine::Handle handle;
    const Component* owner;
    double resumeAt;
    bool running = false;
    bool cancelled = false;
  };
  void Resume(size_t index, double now);
  void Compact();

  std::vector<Entry> entries_;
};

}  // namespace sky
