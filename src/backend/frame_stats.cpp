/*
 * Gathers the timings of frames and boils them down to one report line. Record appends to two
 * lists that stay equally long and adds up the real time covered, MarkFirstFrame notes the
 * start-up time once, and Line reads all of it. The process-wide figures are asked of the system
 * on each call and not stored, so the peak memory is handed to Line.
 */
#include "backend/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace sky {
namespace {

// Set while the program's statics are made, before main.
const FrameStats::Clock::time_point gProcessStart = FrameStats::Clock::now();

// Sorts its own copy, so the recorded order stays. With 10 values, p = 50 gives rank 5 and index
// 4, p = 99 gives rank 10 (9.9 rounded up), the largest, and p = 0 gives rank 0, which is held at
// index 0.
double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
  const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
  return values[std::min(index, values.size() - 1)];
}

}  // namespace

FrameStats::Clock::time_point FrameStats::ProcessStart() {
  return gProcessStart;
}

double FrameStats::PeakResidentMegabytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double FrameStats::ProcessCpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void FrameStats::Reserve(size_t frames) {
  wallMs_.reserve(frames);
  cpuMs_.reserve(frames);
}

void FrameStats::Record(double wallMs, double cpuMs, double realSeconds) {
  wallMs_.push_back(wallMs);
  cpuMs_.push_back(cpuMs);
  realSeconds_ += realSeconds;
}

void FrameStats::MarkFirstFrame(Clock::time_point now) {
  // Later calls change nothing, so the first moment stands.
  if (firstMarked_) return;
  firstMarked_ = true;
  firstFrameMs_ = std::chrono::duration<double, std::milli>(now - ProcessStart()).count();
}

double FrameStats::fps() const {
  // 120 frames over 2 seconds give 60; with no time recorded the rate is 0 instead of a division
  // by zero.
  return realSeconds_ > 0.0 ? static_cast<double>(wallMs_.size()) / realSeconds_ : 0.0;
}

double FrameStats::WallPercentileMs(double p) const {
  return Percentile(wallMs_, p);
}

double FrameStats::CpuPercentileMs(double p) const {
  return Percentile(cpuMs_, p);
}

// Copies and sorts a list for each of its five percentiles, so its cost grows with the run. The
// one at 100 is the slowest frame.
std::string FrameStats::Line(double peakRssMb) const {
  char text[320];
  std::snprintf(text, sizeof text,
                "FRAMES n=%lld fps=%.1f wall_p50_ms=%.2f wall_p99_ms=%.2f process_cpu_p50_ms=%.2f "
                "process_cpu_p99_ms=%.2f first_frame_ms=%.0f peak_rss_mb=%.1f wall_max_ms=%.2f",
                static_cast<long long>(frames()), fps(), WallPercentileMs(50.0), WallPercentileMs(99.0),
                CpuPercentileMs(50.0), CpuPercentileMs(99.0), firstFrameMs_, peakRssMb,
                WallPercentileMs(100.0));
  return text;
}

}  // namespace sky
