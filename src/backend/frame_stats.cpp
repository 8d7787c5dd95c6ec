#include "backend/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sky {
namespace {

// Set while the program's statics are made, before main.
const FrameStats::Clock::time_point gProcessStart = FrameStats::Clock::now();

}  // namespace

FrameStats::Clock::time_point FrameStats::ProcessStart() {
  return gProcessStart;
}

double FrameStats::PeakResidentMegabytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void FrameStats::Record(double cpuMs, double realSeconds) {
  cpuMs_.push_back(cpuMs);
  realSeconds_ += realSeconds;
}

void FrameStats::MarkFirstFrame(Clock::time_point now) {
  if (firstMarked_) return;
  firstMarked_ = true;
  firstFrameMs_ = std::chrono::duration<double, std::milli>(now - ProcessStart()).count();
}

double FrameStats::fps() const {
  return realSeconds_ > 0.0 ? static_cast<double>(cpuMs_.size()) / realSeconds_ : 0.0;
}

double FrameStats::CpuPercentileMs(double p) const {
  if (cpuMs_.empty()) return 0.0;
  std::vector<double> sorted = cpuMs_;
  std::sort(sorted.begin(), sorted.end());
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
  const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
  return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameStats::Line(double peakRssMb) const {
  char text[256];
  std::snprintf(text, sizeof text,
                "FRAMES n=%lld fps=%.1f cpu_p50_ms=%.2f cpu_p99_ms=%.2f first_frame_ms=%.0f peak_rss_mb=%.1f",
                static_cast<long long>(frames()), fps(), CpuPercentileMs(50.0), CpuPercentileMs(99.0),
                firstFrameMs_, peakRssMb);
  return text;
}

}  // namespace sky
