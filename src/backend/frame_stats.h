#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace sky {

// The figures of --frame-report: how many frames ran and at what rate; each frame's wall time from
// its start to the end of its drawing (stepping the world, drawing, waiting for the GPU to finish);
// the CPU time the whole process spent on each frame, every thread counted (software GL draws on
// threads of its own), so that a frame slow because the machine is busy with others (wall time
// long, CPU time as usual) can be told apart from a frame that costs more; how long the first frame
// took to reach the screen; the most memory the process held.
class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;

  // The moment the process started (taken before main runs).
  static Clock::time_point ProcessStart();
  // The peak resident set of the process, in MiB (getrusage).
  static double PeakResidentMegabytes();
  // CPU seconds the process has used so far, all its threads, user and system.
  static double ProcessCpuSeconds();

  void Reserve(size_t frames);
  // One frame: its wall milliseconds, the process's CPU milliseconds over it, and the real seconds
  // it covered (frame start to frame start).
  void Record(double wallMs, double cpuMs, double realSeconds);
  // The first swap happened now.
  void MarkFirstFrame(Clock::time_point now = Clock::now());

  int64_t frames() const { return static_cast<int64_t>(wallMs_.size()); }
  double realSeconds() const { return realSeconds_; }
  double fps() const;
  // The p-th percentile (0..100), nearest rank; 0 with no frames.
  double WallPercentileMs(double p) const;
  double CpuPercentileMs(double p) const;
  double firstFrameMs() const { return firstFrameMs_; }

  // FRAMES n=... fps=... wall_p50_ms=... wall_p99_ms=... process_cpu_p50_ms=... process_cpu_p99_ms=...
  // first_frame_ms=... peak_rss_mb=... wall_max_ms=...
  std::string Line(double peakRssMb) const;

 private:
  std::vector<double> wallMs_;
  std::vector<double> cpuMs_;
  double realSeconds_ = 0.0;
  double firstFrameMs_ = 0.0;
  bool firstMarked_ = false;
};

}  // namespace sky
