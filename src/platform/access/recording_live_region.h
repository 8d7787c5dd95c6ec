#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "platform/access/live_region.h"

namespace sky {

// The live region of a headless run and of a test: it reads nothing out and keeps what it was given.
class RecordingLiveRegion : public LiveRegion {
 public:
  static constexpr size_t kHistoryLength = 32;

  void Announce(const std::string& text) override;

  // The latest texts, oldest first (at most kHistoryLength).
  const std::deque<std::string>& history() const { return history_; }

 private:
  std::deque<std::string> history_;
};

}  // namespace sky
