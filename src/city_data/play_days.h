#pragma once

#include <cstdint>

#include "platform/core/utc_clock.h"

namespace sky {

class PreferenceStore;

// The days the game counts (days played, the tower of the day's streak) by the device's UTC clock,
// which the player can set to any date. A day counts once: only when it comes after the last day that
// counter counted, and only while the clock is not behind the latest day the game has already seen
// ("LatestDaySeen"). So a clock set back counts nothing until it has passed what it showed before, and a
// clock set forward counts its day once, after which the real days it skipped count nothing when they
// come: however the clock is turned, no more days count than real days pass.
class PlayDays {
 public:
  // The UTC day of `time`, counted from 1970-01-01.
  static int32_t DayOf(UtcTime time);

  // The clock shows `today`: true when it is not behind the latest day seen so far, which it then
  // raises to `today`. Writes the store without flushing it.
  static bool See(PreferenceStore& prefs, int32_t today);
  // Whether a counter that last counted `lastCounted` counts `today`, on a clock that See() found true.
  static bool Counts(int32_t today, int32_t lastCounted) { return today > lastCounted; }

  // Days played: counts `today` in "RecordDaysPlayed" under the rule above; true when it did. Writes
  // the store without flushing it.
  static bool CountDayPlayed(PreferenceStore& prefs, int32_t today);
};

}  // namespace sky
