#include "city_data/building_data.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "city_data/city_file.h"
#include "city_data/coin_balance.h"
#include "city_data/preference_keys.h"
#include "city_data/saved_preferences.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/storage/file_io.h"
#include "platform/storage/json_file.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"

namespace sky {
namespace {

std::string Lines(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void BuildingData::OnCreate() {
  if (!ClaimInstance(*this, /*persistent=*/true)) return;
  // Once per start, before any component reads a key: each key holds its own type from here on.
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  SavedPreferences::Check(prefs);
  coinsAtStart_ = prefs.GetInt(PreferenceKeys::kCoins, PreferenceKeys::kDefaultCoins);
  // The city is in memory before any set-up step of the first scene.
  LoadFromJson();
}

void BuildingData::OnSetUp() {
  if (Instance() != this) return;
  RecoverPaidConstruction();
}

void BuildingData::AddBuilding(PlacedBuildingRecordPtr record, int32_t confirmationCoins) {
  if (!record) {
    Log::Error("BuildingData.AddBuilding: no record to add");
    return;
  }
  // The city is written first and the coins after it: a game killed between the two writes keeps the
  // building and loses only its bonus, never the other way round.
  // The marks of the construction leave in the same write as its coins: a start that finds them
  // finds the building in the city too (it went to disk first) and pays the coins then.
  const PlacedBuildingRecord& added = *record;
  placedBuildings.push_back(std::move(record));
  SaveToJson();
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  const int32_t stored = prefs.GetInt(PreferenceKeys::kCoins, PreferenceKeys::kDefaultCoins);
  prefs.SetInt(PreferenceKeys::kCoins, Numbers::SaturatingAdd(stored, confirmationCoins));
  // Marks of an earlier version name no site: whatever they were for is over with this building.
  if (const std::optional<PaidConstruction> paid = PaidConstruction::Read(prefs);
      paid && (!paid->known || paid->Builds(added)))
    PaidConstruction::Clear(prefs);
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
  world().System<StorageSystem>().Write(SavePath(), CityFile::Format(placedBuildings, pendingCost));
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
  LoadWithin(cityLimits.records);
  return true;
}

void BuildingData::LoadFromJson() {
  const int32_t stage = world().System<StorageSystem>().prefs().GetInt(PreferenceKeys::kCurrentStage,
                                                                       PreferenceKeys::kDefaultCurrentStage);
  LoadWithin(cityLimits.AtStage(stage));
}

void BuildingData::LoadWithin(const RecordLimits& limits) {
  if (!HasDataDirectory()) return;
  const std::filesystem::path path = SavePath();
  const FileIo io = world().System<StorageSystem>().io();
  const FileIo::ReadResult file = io.Read(path);
  if (file.outcome == FileIo::ReadResult::Outcome::Missing) return;
  // A pipe, a device or a file that cannot be read is set aside; the city in memory stays.
  if (file.outcome == FileIo::ReadResult::Outcome::Unreadable) {
    JsonFile::MoveAsideUnreadable(io, path, file.reason);
    return;
  }
  CityFile::Parsed city = CityFile::Parse(file.text, limits);
  if (city.kind == CityFile::Parsed::Kind::NotJson) {
    JsonFile::MoveAsideUnreadable(io, path, city.reason);
    return;
  }
  if (city.kind == CityFile::Parsed::Kind::NotACity) {
    JsonFile::MoveAsideUnreadable(io, path, city.reason + "; the city is read as empty");
    placedBuildings = {};
    pendingCost = 0;
    return;
  }
  placedBuildings = std::move(city.records);
  pendingCost = city.pendingCost;
  if (!city.dropped.empty()) SetAsideDropped(file.text, city.dropped);
}

void BuildingData::SetAsideDropped(const std::string& text, const std::vector<std::string>& dropped) {
  const std::filesystem::path path = SavePath();
  std::string failure;
  const std::optional<std::filesystem::path> copy =
      world().System<StorageSystem>().io().CopyAside(path, text, &failure);
  const std::string name = std::string(kSaveFileName);
  if (copy) {
    Log::Error(name + ": " + Lines(dropped.size(), "thing", "things") +
               " left out; the file as it was is kept as \"" + copy->string() + "\"");
  } else {
    Log::Error(name + ": " + Lines(dropped.size(), "thing", "things") +
               " left out, and the file as it was could not be kept (" + failure +
               "); it stays in place until the city changes");
  }
  const std::string prefix = name + ": ";
  for (const std::string& line : dropped) Log::Error(prefix + line);
  // The file now holds what the game plays, so the next start does not drop the same again; without a
  // copy the original is left for a person to recover.
  if (copy) SaveToJson();
}

void BuildingData::PayInto(int32_t coins) {
  if (CoinBalance* balance = world().FindFirst<CoinBalance>()) {
    // A coin manager that started before this step already holds (and shows) the balance it read:
    // the coins must go to it, or its next income update would store the old balance again.
    balance->AddToBalance(coins);
    return;
  }
  // As the coin manager stores it (write and flush); one that starts after this step reads it there.
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  const int32_t stored = prefs.GetInt(PreferenceKeys::kCoins, PreferenceKeys::kDefaultCoins);
  prefs.SetInt(PreferenceKeys::kCoins, Numbers::SaturatingAdd(stored, coins));
  prefs.Save();
}

void BuildingData::RecoverPaidConstruction() {
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  const std::optional<PaidConstruction> paid = PaidConstruction::Read(prefs);
  if (!paid) return;
  if (!paid->known) {
    // An earlier version marked only a credit, with the balance before it: what the balance had lost
    // by the stop is what the construction took (nothing when the credit was never taken).
    const int64_t lost = int64_t{paid->balanceBefore} - coinsAtStart_;
    const auto owed = static_cast<int32_t>(std::clamp<int64_t>(lost, 0, std::numeric_limits<int32_t>::max()));
    PaidConstruction::Clear(prefs);
    PayInto(owed);
    Log::Info("Возвращено " + std::to_string(owed) + " монет");
    return;
  }
  const auto built =
      std::find_if(placedBuildings.begin(), placedBuildings.end(),
                   [&paid](const PlacedBuildingRecordPtr& r) { return r && paid->Builds(*r); });
  if (built != placedBuildings.end()) {
    const int32_t coins = confirmationCoinsOf ? confirmationCoinsOf(**built) : 0;
    PaidConstruction::Clear(prefs);
    PayInto(coins);
    Log::Info("The building on cell " + std::to_string(paid->gridX) + "," + std::to_string(paid->gridZ) +
              " was confirmed just before the game stopped; its " + std::to_string(coins) +
              " coins are paid now");
    return;
  }
  interrupted_ = paid;
  Log::Info("A construction paid with " + std::to_string(paid->paid) + " coins (type " +
            std::to_string(paid->type + 1) + ", " + std::to_string(paid->blocks) + " blocks on cell " +
            std::to_string(paid->gridX) + "," + std::to_string(paid->gridZ) + ") was stopped before its end");
}

}  // namespace sky
