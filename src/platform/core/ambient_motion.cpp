/*
 * Compares the real clock's step with the one stored at the last OnFrameBegin to tell whether
 * motion holds.
 */
#include "platform/core/ambient_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"

namespace sky {

int64_t AmbientMotion::StepNow() const {
  return static_cast<int64_t>(std::floor(world().time().realSecondsSinceStart / kStepSeconds));
}

bool AmbientMotion::Holds(int stepsEach) const {
  const int64_t each = std::max(stepsEach, 1);
  // With stepsEach 3, going from step 5 to 6 moves (1 to 2), while 6 to 8 holds.
  return unattended_ && StepNow() / each == lastStep_ / each;
}

double AmbientMotion::SecondsToNextStep() const {
  if (!unattended_) return 0.0;
  const double next = static_cast<double>(StepNow() + 1) * kStepSeconds;
  return std::clamp(next - world().time().realSecondsSinceStart, 1e-6, kStepSeconds);
}

void AmbientMotion::OnFrameBegin() {
  // The clock has not moved on yet.
  lastStep_ = StepNow();
}

}  // namespace sky
