#pragma once

#include <cstdint>

namespace sky {

// --frame-report SECONDS: every SECONDS of game time, one information line with the number of frames
// and the real time they took (mean and worst), for spotting slow frames.
class FrameReport {
 public:
  explicit FrameReport(double intervalSeconds) : interval_(intervalSeconds) {}

  // After each frame: its game duration and the real seconds it took to step.
  void Record(double gameSeconds, double realSeconds);

 private:
  double interval_;
  double gameElapsed_ = 0.0;
  double realTotal_ = 0.0;
  double realWorst_ = 0.0;
  int64_t frames_ = 0;
};

}  // namespace sky
