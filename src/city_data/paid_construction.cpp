/*
 * Carries one paid construction through the preference store as seven integer keys. Mark writes
 * them, Read turns them back into a value and Clear deletes them. The under-construction key
 * decides whether the others count: Read tests it first and returns nothing unless it holds 1.
 */
#include "city_data/paid_construction.h"

#include "city_data/preference_keys.h"
#include "platform/storage/preference_store.h"

namespace sky {

void PaidConstruction::Mark(PreferenceStore& prefs) const {
  prefs.SetInt(PreferenceKeys::kUnderConstruction, 1);
  prefs.SetInt(PreferenceKeys::kPreConstructionCoins, balanceBefore);
  prefs.SetInt(PreferenceKeys::kConstructionPaid, paid);
  prefs.SetInt(PreferenceKeys::kConstructionType, type);
  prefs.SetInt(PreferenceKeys::kConstructionCellX, gridX);
  prefs.SetInt(PreferenceKeys::kConstructionCellZ, gridZ);
  prefs.SetInt(PreferenceKeys::kConstructionBlocks, blocks);
}

void PaidConstruction::Clear(PreferenceStore& prefs) {
  // These are the keys Mark sets; a key added there belongs here too, or it would outlive its
  // construction.
  for (const char* key : {PreferenceKeys::kUnderConstruction, PreferenceKeys::kPreConstructionCoins,
                          PreferenceKeys::kConstructionPaid, PreferenceKeys::kConstructionType,
                          PreferenceKeys::kConstructionCellX, PreferenceKeys::kConstructionCellZ,
                          PreferenceKeys::kConstructionBlocks})
    prefs.DeleteKey(key);
}

std::optional<PaidConstruction> PaidConstruction::Read(const PreferenceStore& prefs) {
  if (prefs.GetInt(PreferenceKeys::kUnderConstruction, PreferenceKeys::kDefaultUnderConstruction) != 1)
    return std::nullopt;
  PaidConstruction c;
  c.balanceBefore =
      prefs.GetInt(PreferenceKeys::kPreConstructionCoins, PreferenceKeys::kDefaultPreConstructionCoins);
  // One missing key makes the whole description unknown: with type, cell and blocks stored but no
  // price, known turns false and those fields keep their 0.
  for (const char* key : {PreferenceKeys::kConstructionPaid, PreferenceKeys::kConstructionType,
                          PreferenceKeys::kConstructionCellX, PreferenceKeys::kConstructionCellZ,
                          PreferenceKeys::kConstructionBlocks})
    c.known = c.known && prefs.HasKey(key);
  if (!c.known) return c;
  c.paid = prefs.GetInt(PreferenceKeys::kConstructionPaid);
  c.type = prefs.GetInt(PreferenceKeys::kConstructionType);
  c.gridX = prefs.GetInt(PreferenceKeys::kConstructionCellX);
  c.gridZ = prefs.GetInt(PreferenceKeys::kConstructionCellZ);
  c.blocks = prefs.GetInt(PreferenceKeys::kConstructionBlocks);
  return c;
}

bool PaidConstruction::Builds(const PlacedBuildingRecord& record) const {
  // Without the test of known, the default zeros would match a building of type 0 on cell (0, 0).
  return known && record.buildingTypeIndex == type && record.gridX == gridX && record.gridZ == gridZ;
}

}  // namespace sky
