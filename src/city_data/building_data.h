#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "city_data/placed_building_record.h"
#include "city_data/record_limits.h"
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
  // What a record read from the file may hold (set in the scene from the catalogue, the stages and
  // the block field); a record outside them is left out at load.
  RecordLimits recordLimits;

  // Appends the record without any test and saves the file, then pays the confirmation coins into the
  // stored "Coins" and flushes the preference store (in that order of writes). A null record is an
  // error line and nothing else.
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
  // Reads the file again (LoadFromJson) once every save on its way has been written, unless the city
  // in memory is newer than the file. False when it kept the city in memory.
  bool Reload();
  // Replaces the list (with new records) and pendingCost by the file's content. No file: nothing
  // changes. A file that is not a regular file, is larger than 64 MB or does not parse is moved aside
  // with an error line and nothing changes; one that parses to something other than a city (not an
  // object, a "list" that is no list) is moved aside too, and the city is empty. Records that break
  // the limits or stand on a taken cell are left out, each with an error line; the file as it was is
  // first kept as "buildings.json.unreadable-<UTC time>", and the city as loaded is then saved.
  void LoadFromJson();

  void OnCreate() override;
  // The recovery of a construction bought on credit that was left before its end.
  void OnSetUp() override;

 private:
  // Before the app names a data directory the city lives in memory only, like the preference store.
  bool HasDataDirectory() const;
  std::filesystem::path SavePath() const;
  void RecoverInterruptedConstruction();
  void SetAsideDropped(const std::string& text, const std::vector<std::string>& dropped);
};

}  // namespace sky
