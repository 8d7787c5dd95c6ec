#include "backend/idle_pacer.h"

#include <algorithm>

namespace sky {

void IdlePacer::Record(double frameSeconds, bool pictureChanged, bool input) {
  if (input) {
    Wake();
    return;
  }
  if (idle_) {
    changedWhileIdle_ = pictureChanged ? changedWhileIdle_ + 1 : 0;
    if (changedWhileIdle_ >= kChangedFramesToWake) Wake();
    return;
  }
  if (pictureChanged) {
    stillSeconds_ = 0.0;
    return;
  }
  stillSeconds_ += std::max(frameSeconds, 0.0);
  // Thirty frames of 1/60 s are half a second, whatever the rounding of their sum says.
  constexpr double kSlack = 1e-9;
  if (stillSeconds_ >= kIdleAfterSeconds - kSlack) {
    idle_ = true;
    changedWhileIdle_ = 0;
  }
}

double IdlePacer::WaitSeconds(double busySeconds) const {
  if (!idle_) return 0.0;
  return std::max(kIdleFrameSeconds - std::max(busySeconds, 0.0), 0.0);
}

void IdlePacer::Wake() {
  idle_ = false;
  stillSeconds_ = 0.0;
  changedWhileIdle_ = 0;
}

}  // namespace sky
