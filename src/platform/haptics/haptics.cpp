/*
 * Passes pulse requests to a vibrator that can be swapped at run time; a RecordingVibrator fills
 * in whenever none is given, so Vibrate needs no null test.
 */
#include "platform/haptics/haptics.h"

#include <algorithm>

#include "platform/haptics/recording_vibrator.h"

namespace sky {

Haptics::Haptics(World& world) : WorldSystem(world), vibrator_(std::make_unique<RecordingVibrator>()) {}

Haptics::~Haptics() = default;

void Haptics::SetVibrator(std::unique_ptr<Vibrator> vibrator) {
  vibrator_ = vibrator ? std::move(vibrator) : std::make_unique<RecordingVibrator>();
}

RecordingVibrator* Haptics::recordingVibrator() {
  return dynamic_cast<RecordingVibrator*>(vibrator_.get());
}

void Haptics::Vibrate(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  // A request of 5000 is passed on and remembered as 1000: lastMilliseconds_ holds what the
  // vibrator got, not what was asked.
  const int32_t held = std::min(milliseconds, kMaxPulseMilliseconds);
  ++pulses_;
  lastMilliseconds_ = held;
  vibrator_->Vibrate(held);
}

}  // namespace sky
