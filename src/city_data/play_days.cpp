/*
 * Turns UTC times into day numbers and counts a day in the store once it passes two tests: See,
 * against the latest day shown, then Counts, against the last day counted.
 */
#include "city_data/play_days.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "city_data/preference_keys.h"
#include "platform/math/numbers.h"
#include "platform/storage/preference_store.h"

namespace sky {

int32_t PlayDays::DayOf(UtcTime time) {
  // Floor rounds towards the earlier day, so 1969-12-31 23:00 gives -1, where plain truncation
  // would give 0.
  return static_cast<int32_t>(std::chrono::floor<std::chrono::days>(time).time_since_epoch().count());
}

bool PlayDays::See(PreferenceStore& prefs, int32_t today) {
  // An absent key reads as the lowest int32, so the first day seen passes.
  const int32_t latest = prefs.GetInt(PreferenceKeys::kLatestDaySeen, std::numeric_limits<int32_t>::min());
  if (today < latest) return false;
  if (today != latest) prefs.SetInt(PreferenceKeys::kLatestDaySeen, today);
  return true;
}

bool PlayDays::CountDayPlayed(PreferenceStore& prefs, int32_t today) {
  if (!See(prefs, today)) return false;
  const int32_t last = prefs.GetInt(PreferenceKeys::kLastDayPlayed, std::numeric_limits<int32_t>::min());
  if (!Counts(today, last)) return false;
  prefs.SetInt(PreferenceKeys::kLastDayPlayed, today);
  const int32_t days = std::max(0, prefs.GetInt(PreferenceKeys::kRecordDaysPlayed, 0));
  prefs.SetInt(PreferenceKeys::kRecordDaysPlayed, Numbers::SaturatingAdd(days, 1));
  return true;
}

}  // namespace sky
