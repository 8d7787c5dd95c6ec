#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace sky {

// The figures of --frame-report: how many frames ran, at what rate, how long the CPU worked on each
// (stepping the world, drawing, and waiting for the GPU to finish), how long the first frame took to
// reach the screen, and the most memory the process held.
class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;

  // The moment the process started (taken before main runs).
  static Clock::time_point ProcessStart();
  // The peak resident set of the process, in MiB (getrusage).
  static double PeakResidentMegabytes();

  void Reserve(size_t frames) { cpuMs_.reserve(frames); }
  // One frame: the CPU milliseconds it took and the real seconds it covered.
  void Record(double cpuMs, double realSeconds);
  // The first swap happened now.
  void MarkFirstFrame(Clock::time_point now = Clock::now());

  int64_t frames() const { return static_cast<int64_t>(cpuMs_.size()); }
  double realSeconds() const { return realSeconds_; }
  double fps() const;
  // The p-th percentile (0..100) of the frame CPU times, nearest rank; 0 with no frames.
  double CpuPercentileMs(double p) const;
  double firstFrameMs() const { return firstFrameMs_; }

  // FRAMES n=... fps=... cpu_p50_ms=... cpu_p99_ms=... first_frame_ms=... peak_rss_mb=...
  std::string Line(double peakRssMb) const;

 private:
  std::vector<double> cpuMs_;
  double realSeconds_ = 0.0;
  double firstFrameMs_ = 0.0;
  bool firstMarked_ = false;
};

}  // namespace sky
