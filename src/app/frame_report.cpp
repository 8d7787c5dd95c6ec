/*
 * Adds up game time, real time and the slowest frame from call to call, then logs and clears them
 * once an interval is full.
 */
#include "app/frame_report.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/log.h"

namespace sky {

void FrameReport::Record(double gameSeconds, double realSeconds) {
  ++frames_;
  gameElapsed_ += gameSeconds;
  realTotal_ += realSeconds;
  realWorst_ = std::max(realWorst_, realSeconds);
  // The tolerance absorbs rounding: frame times that should sum to 1.0 may end a hair below it,
  // which would delay the report by a frame.
  if (gameElapsed_ + 1e-9 < interval_) return;
  char text[160];
  std::snprintf(text, sizeof text,
                "Frame report: %lld frames in %.2f s; %.3f ms a frame on average, %.3f ms at most",
                static_cast<long long>(frames_), gameElapsed_,
                1000.0 * realTotal_ / static_cast<double>(frames_), 1000.0 * realWorst_);
  Log::Info(text);
  gameElapsed_ = 0.0;
  realTotal_ = 0.0;
  realWorst_ = 0.0;
  frames_ = 0;
}

}  // namespace sky
