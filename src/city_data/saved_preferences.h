#pragma once

namespace sky {

class PreferenceStore;

// The preference store as the game reads it: every key of the table (PreferenceKeys) in its own type.
// Run once at start, after the store is loaded and before anything reads it.
class SavedPreferences {
 public:
  // A value of another type that stands for exactly what the key holds is kept as that (an integer
  // key holding 500.0, 5e2 or the text "500"; a float key holding an integer or a number written as a
  // text), with an error line. Anything else is dropped with an error line naming it, once the file
  // as it was has been kept beside it; the key then reads as its default. How many values it changed
  // or dropped (0: the store was sound).
  static int Check(PreferenceStore& store);
};

}  // namespace sky
