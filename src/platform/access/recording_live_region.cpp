/*
 * Keeps each announced text and drops the oldest beyond kHistoryLength.
 */
#include "platform/access/recording_live_region.h"

namespace sky {

void RecordingLiveRegion::Announce(const std::string& text) {
  history_.push_back(text);
  if (history_.size() > kHistoryLength) history_.pop_front();
}

}  // namespace sky
