#pragma once

#include <cstdint>
#include <optional>

#include "city_data/placed_building_record.h"

namespace sky {

class PreferenceStore;

// A construction the player has paid for (from the balance or on credit) whose building is not yet
// confirmed, as the preference store keeps it from the payment on ("UnderConstruction" and the keys
// beside it). The marks go to disk in the very write that stores the payment, and leave it in the
// write that stores the confirmation's coins, so whatever stops the game in between, the next start
// finds what was paid and what it was for.
struct PaidConstruction {
  int32_t type = 0;
  int32_t gridX = 0;
  int32_t gridZ = 0;
  int32_t blocks = 0;
  // The coins the construction took: its price, paid or borrowed.
  int32_t paid = 0;
  // The balance before the payment.
  int32_t balanceBefore = 0;
  // False for the marks of an earlier version of the game, which kept only the balance before a
  // construction on credit: then nothing but `balanceBefore` is known.
  bool known = true;

  // Sets the marks in the store; the caller's save of the payment writes them.
  void Mark(PreferenceStore& prefs) const;
  // Deletes every mark (not saved).
  static void Clear(PreferenceStore& prefs);
  // The construction the marks describe, or nothing when "UnderConstruction" is not 1.
  static std::optional<PaidConstruction> Read(const PreferenceStore& prefs);

  // Whether `record` is the building of this construction: its type on its cell.
  bool Builds(const PlacedBuildingRecord& record) const;
};

}  // namespace sky
