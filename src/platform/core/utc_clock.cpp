#include "platform/core/utc_clock.h"

#include <cmath>

namespace sky {

UtcTime UtcClock::RealNow() {
  return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

void UtcClock::Advance(double seconds) {
  if (!simulated_ || !std::isfinite(seconds)) return;
  const double micros = seconds * 1e6 + carry_;
  // Past the range of the clock a step is nonsense: ignore it rather than overflow.
  if (std::abs(micros) > 9.0e18) return;
  const long long whole = std::llround(micros);
  carry_ = micros - static_cast<double>(whole);
  now_ += std::chrono::microseconds(whole);
}

}  // namespace sky
