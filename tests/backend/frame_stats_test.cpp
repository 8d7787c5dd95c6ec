/*
 * Checks the figures that FrameStats derives from recorded frames: percentiles, frame rate, the
 * summary line and the CPU time of the process. Record takes the wall and CPU time in milliseconds
 * and the frame interval in seconds, and the readers work on what has been recorded so far.
 */
#include "backend/frame_stats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <thread>

namespace sky {
namespace {

TEST(FrameStats, PercentilesByNearestRank) {
  FrameStats stats;
  // 1..100 ms in shuffled order.
  // 1..100 ms of wall time in shuffled order, the CPU time twice that.
  for (int i = 0; i < 100; ++i) {
    // 37 and 100 share no factor, so i * 37 % 100 meets each of 0 to 99 once.
    const double ms = static_cast<double>((i * 37) % 100 + 1);
    stats.Record(ms, 2.0 * ms, 0.01);
  }
  struct Case {
    double p, ms;
  };
  // With 100 samples the rank equals the percentage, so p50 is the 50th value. 0 and 150 fall
  // outside the ranks and give the smallest and largest value.
  const Case cases[] = {{0.0, 1.0}, {1.0, 1.0}, {50.0, 50.0}, {99.0, 99.0}, {100.0, 100.0}, {150.0, 100.0}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(stats.WallPercentileMs(c.p), c.ms) << "p" << c.p;
    EXPECT_DOUBLE_EQ(stats.CpuPercentileMs(c.p), 2.0 * c.ms) << "p" << c.p;
  }
  EXPECT_NEAR(stats.fps(), 100.0, 1e-9);
}

TEST(FrameStats, NoFramesReadAsZero) {
  const FrameStats stats;
  EXPECT_EQ(stats.frames(), 0);
  EXPECT_EQ(stats.fps(), 0.0);
  EXPECT_EQ(stats.WallPercentileMs(50.0), 0.0);
  EXPECT_EQ(stats.CpuPercentileMs(50.0), 0.0);
}

// Two frames over 0.04 s make 50 fps. Of two samples, p50 takes the first and p99 the second,
// hence 4.00 and 6.00. 87.25 is an exact tie and prints as 87.2, rounded to the even digit.
TEST(FrameStats, LineHoldsEveryFigureInItsFormat) {
  FrameStats stats;
  stats.Record(4.0, 9.0, 0.02);
  stats.Record(6.0, 13.0, 0.02);
  stats.MarkFirstFrame(FrameStats::ProcessStart() + std::chrono::milliseconds(250));
  stats.MarkFirstFrame(FrameStats::ProcessStart() + std::chrono::milliseconds(900));  // only the first counts
  const std::string line = stats.Line(87.25);
  EXPECT_EQ(line,
            "FRAMES n=2 fps=50.0 wall_p50_ms=4.00 wall_p99_ms=6.00 process_cpu_p50_ms=9.00 "
            "process_cpu_p99_ms=13.00 first_frame_ms=250 peak_rss_mb=87.2 wall_max_ms=6.00");
  EXPECT_GT(FrameStats::PeakResidentMegabytes(), 1.0);
}

TEST(FrameStats, ProcessCpuTimeCountsWorkOnOtherThreads) {
  const double before = FrameStats::ProcessCpuSeconds();
  // 50 ms of the second thread's own CPU time, however busy the machine, while this one sleeps in join.
  std::thread worker([] {
    // This clock counts only the calling thread, so time spent waiting for a core does not shorten
    // the work.
    const auto threadSeconds = [] {
      timespec t{};
      clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
      return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double until = threadSeconds() + 0.05;
    // volatile keeps the compiler from removing the additions.
    volatile uint64_t spin = 0;
    while (threadSeconds() < until) spin = spin + 1;
  });
  worker.join();
  EXPECT_GE(FrameStats::ProcessCpuSeconds() - before, 0.05);
}

}  // namespace
}  // namespace sky
