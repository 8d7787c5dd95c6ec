/*
 * Offers one practice tower a day and books its result in the preference store. Begin derives the
 * plan from the day number and settles whether the result may count; Enter then works on the
 * plan's day, reports the stored best and streak, and updates them when the result counts. Without
 * a Begin before it, Enter only reports. Apart from that, the per-frame check tells PlayDays about
 * each new day.
 */
#include "city_data/tower_of_the_day.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "city_data/play_days.h"
#include "city_data/preference_keys.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"

namespace sky {
namespace {

// Marks a day that was never stored. As the smallest int32_t it is never later than a real day, so
// a fresh store passes the order test in Enter.
constexpr int32_t kNoDay = std::numeric_limits<int32_t>::min();

// Spreads neighbouring days far apart before they seed the generator.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  // Unsigned multiplication wraps by definition, so overflow gives the same bits on every
  // platform.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Better: more blocks standing, or as many with a higher quality.
bool Better(int32_t blocks, int32_t quality, int32_t bestBlocks, int32_t bestQuality) {
  return blocks > bestBlocks || (blocks == bestBlocks && quality > bestQuality);
}

}  // namespace

void TowerOfTheDay::OnCreate() {
  ClaimInstance(*this, /*persistent=*/true);
}

void TowerOfTheDay::OnFrame() {
  const int32_t today = PlayDays::DayOf(world().clock().Now());
  // checked_ lets the first frame through even when today equals the initial 0 of dayChecked_.
  if (checked_ && today == dayChecked_) return;
  checked_ = true;
  dayChecked_ = today;
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  if (PlayDays::CountDayPlayed(prefs, today)) prefs.Save();
}

TowerOfTheDay::Plan TowerOfTheDay::PlanFor(int32_t day, int32_t typeCount) {
  // Draws in a fixed order from a generator of the day alone; the generator's whole-number draws are
  // exact on every platform.
  Random draws(Mix(static_cast<uint64_t>(static_cast<int64_t>(day)) ^ 0x5C71F7A0D41Bull));
  Plan plan;
  plan.day = day;
  // The upper bound is exclusive: a typeCount of 3 gives 0 to 2, and a count of 0 or less still
  // gives index 0. A draw inserted or moved here changes the values drawn after it.
  plan.typeIndex = draws.Range(0, std::max(1, typeCount));
  plan.blocks = draws.Range(kMinBlocks, kMaxBlocks + 1);
  const auto high = static_cast<uint64_t>(draws.Range(0, std::numeric_limits<int32_t>::max()));
  const auto low = static_cast<uint64_t>(draws.Range(0, std::numeric_limits<int32_t>::max()));
  // Each half has 31 bits, so bits 31 and 63 of the seed stay zero.
  plan.droneSeed = (high << 32) ^ low;
  return plan;
}

std::string TowerOfTheDay::DateText(int32_t day) {
  const UtcTime midnight{std::chrono::days(day)};
  return Culture::FormatIso8601(midnight).substr(0, 10);
}

const TowerOfTheDay::Plan& TowerOfTheDay::Begin(PreferenceStore& prefs, int32_t today) {
  plan_ = PlanFor(today, typeCount);
  practising_ = true;
  // Decided now: a practice that runs past midnight still belongs to the day it began on.
  countable_ = PlayDays::See(prefs, today);
  return plan_;
}

TowerOfTheDay::DayResult TowerOfTheDay::Enter(PreferenceStore& prefs, int32_t blocksStanding,
                                              int32_t quality) {
  DayResult result;
  const int32_t day = plan_.day;
  // Filled before the early returns, so a result that does not count still reports the stored best
  // and streak.
  BestOn(prefs, day, &result.bestBlocks, &result.bestQuality);
  result.streak = StreakOn(prefs, day);
  if (!practising_ || !countable_) return result;
  const int32_t last = prefs.GetInt(PreferenceKeys::kDailyLastDay, kNoDay);
  if (day < last) return result;  // a day already passed by a day counted after it
  result.counted = true;
  if (PlayDays::Counts(day, last)) {
    // With a stored streak of 4, day 100 after day 99 gives 5, while day 100 after day 97 starts
    // again at 1. Testing kNoDay first also keeps day - 1 from overflowing, since day is not below
    // last here.
    const int32_t streak = last != kNoDay && day - 1 == last ? StreakOn(prefs, day) + 1 : 1;
    prefs.SetInt(PreferenceKeys::kDailyLastDay, day);
    prefs.SetInt(PreferenceKeys::kDailyStreak, streak);
    result.streak = streak;
  }
  // A day without a best reads as 0 and 0, which a tower of 0 blocks would not beat; hadBest makes
  // sure the first result is stored anyway.
  const bool hadBest = prefs.GetInt(PreferenceKeys::kDailyBestDay, kNoDay) == day;
  if (!hadBest || Better(blocksStanding, quality, result.bestBlocks, result.bestQuality)) {
    result.newBest = hadBest;
    result.bestBlocks = blocksStanding;
    result.bestQuality = quality;
    prefs.SetInt(PreferenceKeys::kDailyBestDay, day);
    prefs.SetInt(PreferenceKeys::kDailyBestBlocks, blocksStanding);
    prefs.SetInt(PreferenceKeys::kDailyBestQuality, quality);
  }
  return result;
}

int32_t TowerOfTheDay::StreakOn(const PreferenceStore& prefs, int32_t today) {
  const int32_t last = prefs.GetInt(PreferenceKeys::kDailyLastDay, kNoDay);
  // A streak last raised yesterday still stands: last 99 gives the stored number on day 100 and 0
  // on day 101. The subtraction saturates because a far negative last would overflow a plain
  // int32_t difference.
  if (last == kNoDay || last > today || Numbers::SaturatingSubtract(today, last) > 1) return 0;
  return std::max(0, prefs.GetInt(PreferenceKeys::kDailyStreak, 0));
}

bool TowerOfTheDay::PlayedOn(const PreferenceStore& prefs, int32_t today) {
  return prefs.GetInt(PreferenceKeys::kDailyLastDay, kNoDay) == today;
}

void TowerOfTheDay::BestOn(const PreferenceStore& prefs, int32_t today, int32_t* blocks, int32_t* quality) {
  // Values left from another day stay in the store but read as 0.
  const bool set = prefs.GetInt(PreferenceKeys::kDailyBestDay, kNoDay) == today;
  *blocks = set ? std::max(0, prefs.GetInt(PreferenceKeys::kDailyBestBlocks, 0)) : 0;
  *quality = set ? std::clamp(prefs.GetInt(PreferenceKeys::kDailyBestQuality, 0), 0, 100) : 0;
}

}  // namespace sky
