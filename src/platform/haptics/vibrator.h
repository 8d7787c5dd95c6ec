#pragma once

#include <cstdint>

namespace sky {

// What makes the device buzz: the backend's implementation where the device has a vibration motor
// (the browser's), or the RecordingVibrator that only counts. A pulse asked for while another still
// runs replaces it, as a phone's vibrator does.
class Vibrator {
 public:
  virtual ~Vibrator() = default;

  // One pulse of that many milliseconds (above 0).
  virtual void Vibrate(int32_t milliseconds) = 0;
};

}  // namespace sky
