#pragma once

#include <string>

namespace sky {

// Where the game's announcements go to be read out: the page's polite status region in the browser
// (a screen reader reads it once it is done with what it was saying), or the RecordingLiveRegion of
// a headless run, a test and a desktop without a screen reader bridge.
class LiveRegion {
 public:
  virtual ~LiveRegion() = default;

  // The region's text becomes this (never empty).
  virtual void Announce(const std::string& text) = 0;
};

}  // namespace sky
