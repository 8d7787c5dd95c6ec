#pragma once

#include <cstdint>
#include <string_view>

namespace sky {

class PreferenceStore;

// The hints a new player gets, each shown until the player has seen it once, in this data directory
// and never again: a bit per hint under "HintsSeen". The debug console can make them all show again.
enum class Hint : int32_t {
  ChooseType = 0,        // island: the first type button
  PickCell = 1,          // island: a lit cell
  Build = 2,             // island: the parameters window's build button
  NeighbourRule = 3,     // island: the first choice of a type above 1
  Drop = 4,              // construction: tap to drop the block
  LivesAndProgress = 5,  // construction: the lives and the progress bar
};

class FirstRunHints {
 public:
  static constexpr int32_t kCount = 6;

  static bool Seen(const PreferenceStore& prefs, Hint hint);
  // Marks the hint seen and flushes the store, so a game that is killed next does not show it again.
  static void MarkSeen(PreferenceStore& prefs, Hint hint);
  // Every hint shows again from its next occasion on.
  static void ShowAgain(PreferenceStore& prefs);
  // The hint's name as the state dump lists it ("ChooseType", ...).
  static std::string_view Name(Hint hint);
};

}  // namespace sky
