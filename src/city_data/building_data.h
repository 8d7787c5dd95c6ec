#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "city_data/city_limits.h"
#include "city_data/paid_construction.h"
#include "city_data/placed_building_record.h"
#include "platform/core/component.h"
#include "platform/core/single_instance.h"

namespace sky {

// The city in memory: the list of placed buildings and, beside it, the pending construction chosen in
// the planning scene and read by the construction scene. One persistent instance; the list and
// pendingCost live on in "buildings.json" in the data directory, the other fields in memory only.
class BuildingData : public ComponentOf<BuildingData>, public SingleInstance<BuildingData> {
 public:
  static constexpr const char* kSaveFileName = "buildings.json";

  // -1 means that no type is chosen (written by the planning scene).
  int32_t selectedBuildingTypeIndex = 0;
  int32_t selectedGridX = 0;
  int32_t selectedGridY = 0;
  int32_t blockCount = 0;
  int32_t expectedPopulation = 0;
  int32_t pendingCost = 0;
  // A copy of the city data holds copies of the records.
  PlacedBuildingList placedBuildings;
  // What the city may hold (set in the scene from the catalogue, the stages and the block field); a
  // record outside the limits of the stored stage is left out at load.
  CityLimits cityLimits;
  // The coins a confirmed building pays (the economy's rule, set in the scene): a start that finds a
  // building confirmed just before the game stopped pays them, as the stop kept them from the disk.
  std::function<int32_t(const PlacedBuildingRecord&)> confirmationCoinsOf;

  // Appends the record without any test and saves the file, then pays the confirmation coins into the
  // stored "Coins", clears the marks of the paid construction it finishes (PaidConstruction) and
  // flushes the preference store, in that order of writes. A null record is an error line and nothing
  // else.
  // The caller counts the coins by the economy's rule (EconomyRules::ConfirmationCoins): the city's
  // records know nothing of prices.
  void AddBuilding(PlacedBuildingRecordPtr record, int32_t confirmationCoins);
  // Removes the first entry that is this very record (identity, not equal fields); saves either way.
  void RemoveBuilding(const PlacedBuildingRecordPtr& record);
  // Zeroes the pending-construction choices; pendingCost and the list stay.
  void ClearSelection();

  // Asks for "list" and "pendingCost" to be written as pretty JSON with an atomic replace, off the
  // frame (the storage's writer logs a failure and keeps trying); nothing while no data directory is
  // set. The city in memory is unchanged either way.
  void SaveToJson();
  // True while a save of the city has not reached the file (still on its way, or failed): then the
  // city in memory is the one to trust, not the file.
  bool IsNewerThanFile() const;
  // Reads the file again once every save on its way has been written, unless the city in memory is
  // newer than the file. The file is then the one this game wrote, so it is held to the widest
  // limits, not the stage's: a construction started straight from the command line may build a type
  // the stage has not unlocked. False when it kept the city in memory.
  bool Reload();
  // Replaces the list (with new records) and pendingCost by the file's content. No file: nothing
  // changes. A file that is not a regular file, is larger than 64 MB or does not parse is moved aside
  // with an error line and nothing changes; one that parses to something other than a city (not an
  // object, a "list" that is no list) is moved aside too, and the city is empty. Records that break
  // the limits of the stored stage or stand on a taken cell are left out, each with an error line; the
  // file as it was is first kept as "buildings.json.unreadable-<UTC time>", and the city as loaded is
  // then saved.
  void LoadFromJson();

  // A construction that was paid for and then stopped (the game was killed, closed, or its saves
  // failed) before its building was confirmed, found at this start: the island offers to build it
  // again or to give back what it cost. Nothing once that is settled.
  const std::optional<PaidConstruction>& interruptedConstruction() const { return interrupted_; }
  // The player has chosen: rebuilt (the marks stay with the new construction) or given back.
  void SettleInterrupted() { interrupted_.reset(); }

  void OnCreate() override;
  // What the start finds of a paid construction: see RecoverPaidConstruction.
  void OnSetUp() override;

 private:
  // Before the app names a data directory the city lives in memory only, like the preference store.
  bool HasDataDirectory() const;
  std::filesystem::path SavePath() const;
  void LoadWithin(const RecordLimits& limits);
  // A building of the construction already in the city was confirmed, and only its coins were kept
  // from the disk: they are paid now. A construction of an earlier version (no site known) is given
  // back what the balance lost. Any other is kept for the island to ask about.
  void RecoverPaidConstruction();
  void PayInto(int32_t coins);

  std::optional<PaidConstruction> interrupted_;
  // The stored balance as the start found it, before any set-up step paid into it.
  int32_t coinsAtStart_ = 0;
  void SetAsideDropped(const std::string& text, const std::vector<std::string>& dropped);
};

}  // namespace sky
