#include "platform/core/utc_clock.h"

#include <cmath>

namespace sky {

UtcTime UtcClock::RealNow() {
  return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

void UtcClock::Advance(double seconds) {
  if (!simulated_ || !std::isfinite(seconds)) return;
  now_ += std::chrono::microseconds(static_cast<long long>(std::llround(seconds * 1e6)));
}

}  // namespace sky
