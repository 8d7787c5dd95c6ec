#pragma once

#include <chrono>

namespace sky {

using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

// The wall clock in UTC. The windowed game reads the real clock; a headless run simulates it: it
// starts at a given instant and advances with game time, so every script repeats to the frame.
class UtcClock {
 public:
  static UtcTime RealNow();

  void UseRealClock() { simulated_ = false; }
  void Simulate(UtcTime start) {
    simulated_ = true;
    now_ = start;
    carry_ = 0.0;
  }
  bool simulated() const { return simulated_; }
  UtcTime Now() const { return simulated_ ? now_ : RealNow(); }
  // Simulated clock only: advance by game seconds (or move it, also backwards, from a script).
  void Advance(double seconds);

 private:
  bool simulated_ = false;
  UtcTime now_{};
  double carry_ = 0.0;  // microseconds below the clock's resolution, kept so frames add up exactly
};

}  // namespace sky
