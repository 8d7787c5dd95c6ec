#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/world_system.h"

namespace sky {

class RecordingVibrator;
class Vibrator;

// The world's way to the device's vibration motor: world.System<Haptics>(). It hands every pulse to
// the current vibrator (a RecordingVibrator until the backend sets one that buzzes) and counts the
// pulses, whichever vibrator makes them. Whether the player wants vibration at all is the game's
// business: it asks only when the player's switch is on.
class Haptics : public WorldSystem {
 public:
  // The longest pulse passed on: a longer one would be a fault, not feedback.
  static constexpr int32_t kMaxPulseMilliseconds = 1000;

  explicit Haptics(World& world);
  ~Haptics() override;

  // Null puts a fresh RecordingVibrator back.
  void SetVibrator(std::unique_ptr<Vibrator> vibrator);
  // The current vibrator if it is a RecordingVibrator, else null.
  RecordingVibrator* recordingVibrator();

  // One pulse, held between 1 ms and kMaxPulseMilliseconds; a pulse of 0 ms or less asks for nothing.
  void Vibrate(int32_t milliseconds);

  int32_t pulses() const { return pulses_; }
  int32_t lastMilliseconds() const { return lastMilliseconds_; }

 private:
  std::unique_ptr<Vibrator> vibrator_;
  int32_t pulses_ = 0;
  int32_t lastMilliseconds_ = 0;
};

}  // namespace sky
