/*
 * Keeps the hints already shown as bits of one stored integer, so marking one leaves the others as
 * they were.
 */
#include "guidance/first_run_hints.h"

#include <array>

#include "city_data/preference_keys.h"
#include "platform/storage/preference_store.h"

namespace sky {
namespace {

// The enum value is the bit position: value 2 gives mask 4.
int32_t Bit(Hint hint) {
  return int32_t{1} << static_cast<int32_t>(hint);
}

}  // namespace

bool FirstRunHints::Seen(const PreferenceStore& prefs, Hint hint) {
  return (prefs.GetInt(PreferenceKeys::kHintsSeen, PreferenceKeys::kDefaultHintsSeen) & Bit(hint)) != 0;
}

void FirstRunHints::MarkSeen(PreferenceStore& prefs, Hint hint) {
  // A hint already marked costs no save.
  if (Seen(prefs, hint)) return;
  const int32_t seen = prefs.GetInt(PreferenceKeys::kHintsSeen, PreferenceKeys::kDefaultHintsSeen);
  prefs.SetInt(PreferenceKeys::kHintsSeen, seen | Bit(hint));
  prefs.Save();
}

void FirstRunHints::ShowAgain(PreferenceStore& prefs) {
  // Without the key, Seen falls back to kDefaultHintsSeen.
  prefs.DeleteKey(PreferenceKeys::kHintsSeen);
  prefs.Save();
}

std::string_view FirstRunHints::Name(Hint hint) {
  static constexpr std::array<std::string_view, kCount> kNames = {
      "ChooseType", "PickCell", "Build", "NeighbourRule", "Drop", "LivesAndProgress"};
  // Names are looked up by enum value, so their order must follow Hint; a value past the table
  // gives "?".
  const auto i = static_cast<size_t>(hint);
  return i < kNames.size() ? kNames[i] : std::string_view("?");
}

}  // namespace sky
