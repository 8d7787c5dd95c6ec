#include "backend/frame_stats.h"

#include <gtest/gtest.h>

#include <regex>

namespace sky {
namespace {

TEST(FrameStats, PercentilesByNearestRank) {
  FrameStats stats;
  // 1..100 ms in shuffled order.
  for (int i = 0; i < 100; ++i) stats.Record(static_cast<double>((i * 37) % 100 + 1), 0.01);
  struct Case {
    double p, ms;
  };
  const Case cases[] = {{0.0, 1.0}, {1.0, 1.0}, {50.0, 50.0}, {99.0, 99.0}, {100.0, 100.0}, {150.0, 100.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(stats.CpuPercentileMs(c.p), c.ms) << "p" << c.p;
  EXPECT_NEAR(stats.fps(), 100.0, 1e-9);
}

TEST(FrameStats, NoFramesReadAsZero) {
  const FrameStats stats;
  EXPECT_EQ(stats.frames(), 0);
  EXPECT_EQ(stats.fps(), 0.0);
  EXPECT_EQ(stats.CpuPercentileMs(50.0), 0.0);
}

TEST(FrameStats, LineHoldsEveryFigureInItsFormat) {
  FrameStats stats;
  stats.Record(4.0, 0.02);
  stats.Record(6.0, 0.02);
  stats.MarkFirstFrame(FrameStats::ProcessStart() + std::chrono::milliseconds(250));
  stats.MarkFirstFrame(FrameStats::ProcessStart() + std::chrono::milliseconds(900));  // only the first counts
  const std::string line = stats.Line(87.25);
  EXPECT_EQ(line, "FRAMES n=2 fps=50.0 cpu_p50_ms=4.00 cpu_p99_ms=6.00 first_frame_ms=250 peak_rss_mb=87.2");
  EXPECT_GT(FrameStats::PeakResidentMegabytes(), 1.0);
}

}  // namespace
}  // namespace sky
