#pragma once

#include <chrono>

namespace sky {

using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

// The wall clock in UTC. The windowed game reads the real clock; a headless run simulates it: it
// starts at a given instant and advances with game time, so every script repeats to the frame.
//
// The real clock may run at an offset from the machine's: set with --utc-start, or left by a script
// played in the running browser page, which simulates the clock while it plays and hands back the
// time it reached, so the wall clock never jumps back behind the saved times.
class UtcClock {
 public:
  static UtcTime RealNow();

  void UseRealClock() {
    simulated_ = false;
    offset_ = {};
  }
  // The real clock, reading `now` at this moment and running on from there.
  void UseRealClockFrom(UtcTime now) {
    simulated_ = false;
    offset_ = now - RealNow();
  }
  void Simulate(UtcTime start) {
    simulated_ = true;
    now_ = start;
    carry_ = 0.0;
  }
  bool simulated() const { return simulated_; }
  UtcTime Now() const { return simulated_ ? now_ : RealNow() + offset_; }
  // Simulated clock only: advance by game seconds (or move it, also backwards, from a script).
  void Advance(double seconds);

 private:
  bool simulated_ = false;
  UtcTime now_{};
  UtcTime::duration offset_{};
  double carry_ = 0.0;  // microseconds below the clock's resolution, kept so frames add up exactly
};

}  // namespace sky
