#include "backend/idle_pacer.h"

#include <algorithm>

namespace sky {

void IdlePacer::Record(double frameSeconds, bool pictureChanged, bool input) {
  frameSeconds = std::max(frameSeconds, 0.0);
  if (input) {
    Wake();
    quietSeconds_ = 0.0;
    sinceChange_ = pictureChanged ? 0.0 : 1e9;
    return;
  }
  quietSeconds_ += frameSeconds;
  sinceChange_ += frameSeconds;
  // A change much sooner after the last one than the idle rate would draw it is motion to show in
  // full; steps of the idle period, seen by frames of 1/60 s, come 0.083 s apart at the closest.
  const bool fast = pictureChanged && sinceChange_ < kFastChangeSeconds;
  if (pictureChanged) sinceChange_ = 0.0;
  if (idle_) {
    if (fast) {
      Wake();
      return;
    }
    probe_ = pictureChanged;
    return;
  }
  if (fast) {
    stillSeconds_ = 0.0;
    return;
  }
  stillSeconds_ += frameSeconds;
  if (unattended() && stillSeconds_ >= kIdleAfterSeconds - kSlack) {
    idle_ = true;
    probe_ = false;
  }
}

double IdlePacer::WaitSeconds(double busySeconds, double toNextStep) const {
  if (!idle_) return 0.0;
  busySeconds = std::max(busySeconds, 0.0);
  if (probe_) return std::max(kProbeSeconds - busySeconds, 0.0);
  double wait = kIdleFrameSeconds;
  if (toNextStep > 0.0) wait = std::min(wait, toNextStep + kAfterStepSeconds);
  return std::max(wait - busySeconds, 0.0);
}

void IdlePacer::Wake() {
  idle_ = false;
  probe_ = false;
  stillSeconds_ = 0.0;
}

}  // namespace sky
