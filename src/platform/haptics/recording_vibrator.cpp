/*
 * Counts every pulse but keeps only the latest kHistoryLength lengths, dropping the oldest.
 */
#include "platform/haptics/recording_vibrator.h"

namespace sky {

void RecordingVibrator::Vibrate(int32_t milliseconds) {
  ++pulseCount_;
  history_.push_back(milliseconds);
  if (history_.size() > kHistoryLength) history_.pop_front();
}

}  // namespace sky
