#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/haptics/vibrator.h"

namespace sky {

// The vibrator of a headless run, of a test and of a desktop without a motor: it buzzes nothing and
// keeps what it was asked for.
class RecordingVibrator : public Vibrator {
 public:
  static constexpr size_t kHistoryLength = 64;

  void Vibrate(int32_t milliseconds) override;

  int32_t pulseCount() const { return pulseCount_; }
  // The latest pulses' lengths, oldest first (at most kHistoryLength).
  const std::deque<int32_t>& history() const { return history_; }

 private:
  int32_t pulseCount_ = 0;
  std::deque<int32_t> history_;
};

}  // namespace sky
