#include "city_data/building_data.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "city_data/coin_balance.h"
#include "city_data/preference_keys.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/storage/file_io.h"
#include "platform/storage/json_file.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"

namespace sky {
namespace {

// The record's members in save-file order.
struct RecordMember {
  const char* name;
  int32_t PlacedBuildingRecord::*field;
};

constexpr RecordMember kRecordMembers[] = {
    {"buildingTypeIndex", &PlacedBuildingRecord::buildingTypeIndex},
    {"gridX", &PlacedBuildingRecord::gridX},
    {"gridZ", &PlacedBuildingRecord::gridZ},
    {"blockCount", &PlacedBuildingRecord::blockCount},
    {"quality", &PlacedBuildingRecord::quality},
    {"expectedPopulation", &PlacedBuildingRecord::expectedPopulation},
    {"actualPopulation", &PlacedBuildingRecord::actualPopulation},
    {"coins", &PlacedBuildingRecord::coins},
    {"pendingCost", &PlacedBuildingRecord::pendingCost},
};

void ReportBadMember(std::string_view where, const nlohmann::json& value, std::string_view outcome) {
  Log::Error(std::string(BuildingData::kSaveFileName) + ": " + std::string(where) + " is " + value.dump() +
             ", not a 32-bit integer; " + std::string(outcome));
}

// An integer member of the save file. The game writes only int32 values, so anything else is damage:
// numbers saturate to the int32 range (fractions drop toward zero), other types leave the value as it
// is. Both write an error line. An absent member leaves the value as it is, quietly.
void ReadInt32(const nlohmann::json& object, const char* name, std::string_view where, int32_t& out) {
  auto it = object.find(name);
  if (it == object.end()) return;
  const nlohmann::json& value = *it;
  if (value.is_number_unsigned()) {
    const uint64_t v = value.get<uint64_t>();
    out = v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                         : static_cast<int32_t>(v);
    if (static_cast<uint64_t>(out) != v) ReportBadMember(where, value, "read as " + std::to_string(out));
  } else if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    out = Numbers::ClampToInt32(v);
    if (out != v) ReportBadMember(where, value, "read as " + std::to_string(out));
  } else if (value.is_number_float()) {
    const double v = value.get<double>();
    out = Numbers::SaturateToInt32(v);
    if (static_cast<double>(out) != v) ReportBadMember(where, value, "read as " + std::to_string(out));
  } else {
    ReportBadMember(where, value, "skipped");
  }
}

nlohmann::ordered_json RecordToJson(const PlacedBuildingRecord& record) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const RecordMember& member : kRecordMembers) object[member.name] = record.*member.field;
  return object;
}

PlacedBuildingRecordPtr RecordFromJson(const nlohmann::json& object, size_t index) {
  auto record = std::make_shared<PlacedBuildingRecord>();
  const std::string where = "record " + std::to_string(index);
  for (const RecordMember& member : kRecordMembers) {
    ReadInt32(object, member.name, where + " member \"" + member.name + "\"", record.get()->*member.field);
  }
  return record;
}

std::vector<PlacedBuildingRecordPtr> ListFromJson(const nlohmann::json& root) {
  std::vector<PlacedBuildingRecordPtr> list;
  auto it = root.find("list");
  if (it == root.end()) return list;
  if (!it->is_array()) {
    Log::Error(std::string(BuildingData::kSaveFileName) +
               ": \"list\" is not an array; the city is read as empty");
    return list;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& entry = (*it)[i];
    if (!entry.is_object()) {
      Log::Error(std::string(BuildingData::kSaveFileName) + ": record " + std::to_string(i) +
                 " is not an object; skipped");
      continue;
    }
    list.push_back(RecordFromJson(entry, i));
  }
  return list;
}

}  // namespace

BuildingData::BuildingData(const BuildingData& other)
    : ComponentOf<BuildingData>(other),
      SingleInstance<BuildingData>(),
      selectedBuildingTypeIndex(other.selectedBuildingTypeIndex),
      selectedGridX(other.selectedGridX),
      selectedGridY(other.selectedGridY),
      blockCount(other.blockCount),
      expectedPopulation(other.expectedPopulation),
      pendingCost(other.pendingCost) {
  placedBuildings.reserve(other.placedBuildings.size());
  for (const auto& record : other.placedBuildings) {
    if (record) placedBuildings.push_back(std::make_shared<PlacedBuildingRecord>(*record));
  }
}

void BuildingData::OnCreate() {
  if (!ClaimInstance(*this, /*persistent=*/true)) return;
  // The city is in memory before any set-up step of the first scene.
  LoadFromJson();
}

void BuildingData::OnStart() {
  if (Instance() != this) return;
  RecoverInterruptedConstruction();
}

void BuildingData::AddBuilding(PlacedBuildingRecordPtr record, int32_t confirmationCoins) {
  if (!record) {
    Log::Error("BuildingData.AddBuilding: no record to add");
    return;
  }
  // The city is written first and the coins after it: a game killed between the two writes keeps the
  // building and loses only its bonus, never the other way round.
  placedBuildings.push_back(std::move(record));
  SaveToJson();
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  const int32_t stored = prefs.GetInt(PreferenceKeys::kCoins, PreferenceKeys::kDefaultCoins);
  prefs.SetInt(PreferenceKeys::kCoins, Numbers::SaturatingAdd(stored, confirmationCoins));
  prefs.Save();
}

void BuildingData::RemoveBuilding(const PlacedBuildingRecordPtr& record) {
  auto it = std::find(placedBuildings.begin(), placedBuildings.end(), record);
  if (record && it != placedBuildings.end()) placedBuildings.erase(it);
  SaveToJson();
}

void BuildingData::ClearSelection() {
  selectedBuildingTypeIndex = 0;
  selectedGridX = 0;
  selectedGridY = 0;
  blockCount = 0;
  expectedPopulation = 0;
}

bool BuildingData::HasDataDirectory() const {
  return !world().System<StorageSystem>().dataDirectory().empty();
}

std::filesystem::path BuildingData::SavePath() const {
  return world().System<StorageSystem>().dataDirectory() / kSaveFileName;
}

void BuildingData::SaveToJson() {
  if (!HasDataDirectory()) return;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& record : placedBuildings) {
    if (record) list.push_back(RecordToJson(*record));
  }
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  root["list"] = std::move(list);
  root["pendingCost"] = pendingCost;
  world().System<StorageSystem>().Write(SavePath(), JsonFile::Format(root));
}

bool BuildingData::IsNewerThanFile() const {
  return HasDataDirectory() && !world().System<StorageSystem>().IsCurrent(SavePath());
}

bool BuildingData::Reload() {
  world().System<StorageSystem>().FlushWrites();
  // A save that failed (a full disk, a folder gone read-only) left the file older than the city:
  // reading it would bring back an older city over the buildings just confirmed, and the next save
  // would write the city without them.
  if (IsNewerThanFile()) return false;
  LoadFromJson();
  return true;
}

void BuildingData::LoadFromJson() {
  if (!HasDataDirectory()) return;
  const std::filesystem::path path = SavePath();
  // No file, or one that the reader rejects (moved aside and logged by JsonFile): nothing changes.
  const FileIo io = world().System<StorageSystem>().io();
  std::optional<nlohmann::json> root = JsonFile::Read(io, path);
  if (!root) return;
  if (!root->is_object()) {
    JsonFile::MoveAsideUnreadable(io, path, "the content is not a JSON object; the city is read as empty");
    placedBuildings = {};
    pendingCost = 0;
    return;
  }
  placedBuildings = ListFromJson(*root);
  int32_t cost = 0;
  ReadInt32(*root, "pendingCost", "\"pendingCost\"", cost);
  pendingCost = cost;
}

void BuildingData::RecoverInterruptedConstruction() {
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  if (prefs.GetInt(PreferenceKeys::kUnderConstruction, PreferenceKeys::kDefaultUnderConstruction) != 1)
    return;
  const int32_t restored =
      prefs.GetInt(PreferenceKeys::kPreConstructionCoins, PreferenceKeys::kDefaultPreConstructionCoins);
  if (CoinBalance* coins = world().FindFirst<CoinBalance>()) {
    // A coin manager that started before this step already holds (and shows) the balance it read: the
    // refund must replace that, or its next income update would store the old balance again.
    coins->ReplaceBalance(restored);
  } else {
    // The balance as the coin manager stores it (SaveCoins: write and flush); a coin manager that
    // starts after this step takes it from there.
    prefs.SetInt(PreferenceKeys::kCoins, restored);
    prefs.Save();
  }
  Log::Info("Возвращено " + std::to_string(restored) + " монет");
  prefs.DeleteKey(PreferenceKeys::kUnderConstruction);
  prefs.DeleteKey(PreferenceKeys::kPreConstructionCoins);
  prefs.Save();
}

}  // namespace sky
