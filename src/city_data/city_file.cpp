/*
 * Reads and writes the JSON text of a save file, with one member table driving both directions.
 * Parse first settles whether the text is a city at all, then takes the pending cost, then judges
 * the list entry by entry: members, limits, free cell. An entry that fails is left out with a line
 * in dropped while the rest go on, so the caller decides whether a partial city is acceptable.
 */
#include "city_data/city_file.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_set>

#include "platform/core/log.h"
#include "platform/storage/json_file.h"

namespace sky {
namespace {

// The record's members in save-file order; the last two the game never uses.
struct RecordMember {
  const char* name;
  // The pointer to member lets RecordFrom and Format walk the same table, so a member cannot be
  // read under one name and written under another.
  int32_t PlacedBuildingRecord::*field;
  bool required;
};

// The order here is the order in the written file. A new member marked as required would drop each
// record of an existing save that lacks it.
constexpr RecordMember kRecordMembers[] = {
    {"buildingTypeIndex", &PlacedBuildingRecord::buildingTypeIndex, true},
    {"gridX", &PlacedBuildingRecord::gridX, true},
    {"gridZ", &PlacedBuildingRecord::gridZ, true},
    {"blockCount", &PlacedBuildingRecord::blockCount, true},
    {"quality", &PlacedBuildingRecord::quality, true},
    {"expectedPopulation", &PlacedBuildingRecord::expectedPopulation, true},
    {"actualPopulation", &PlacedBuildingRecord::actualPopulation, true},
    {"coins", &PlacedBuildingRecord::coins, false},
    {"pendingCost", &PlacedBuildingRecord::pendingCost, false},
};

// A value read from the file as a log line shows it.
std::string Quote(const nlohmann::json& value) {
  return JsonFile::Excerpt(value);
}

// For a record whose members were read; one that failed earlier is named by its index alone.
std::string RecordName(size_t index, const PlacedBuildingRecord& r) {
  return "record " + std::to_string(index) + " (type " + std::to_string(r.buildingTypeIndex) + " on cell " +
         std::to_string(r.gridX) + "," + std::to_string(r.gridZ) + ")";
}

// The record, or the reason it cannot be one.
PlacedBuildingRecordPtr RecordFrom(const nlohmann::json& object, std::string* why) {
  if (!object.is_object()) {
    *why = "it is " + Quote(object) + ", not an object";
    return nullptr;
  }
  auto record = std::make_shared<PlacedBuildingRecord>();
  for (const RecordMember& member : kRecordMembers) {
    auto it = object.find(member.name);
    if (it == object.end()) {
      // An absent optional member leaves the field as make_shared built it. One that is present
      // must still be a 32-bit integer, or the whole record is refused.
      if (!member.required) continue;
      *why = "it has no \"" + std::string(member.name) + "\"";
      return nullptr;
    }
    const std::optional<int32_t> value = JsonFile::ExactInt32(*it);
    if (!value) {
      *why = "\"" + std::string(member.name) + "\" is " + Quote(*it) + ", not a 32-bit integer";
      return nullptr;
    }
    record.get()->*member.field = *value;
  }
  return record;
}

// gridX fills the upper 32 bits and gridZ the lower: cell 2,3 gives 0x0000000200000003. The
// unsigned cast keeps a negative gridZ from sign-extending into the upper half, so distinct cells
// get distinct keys.
int64_t CellKey(const PlacedBuildingRecord& r) {
  return (static_cast<int64_t>(r.gridX) << 32) ^ static_cast<uint32_t>(r.gridZ);
}

}  // namespace

CityFile::Parsed CityFile::Parse(std::string_view text, const RecordLimits& limits) {
  Parsed parsed;
  auto unreadable = [&parsed](Parsed::Kind kind, std::string reason) {
    parsed.kind = kind;
    parsed.reason = std::move(reason);
    return parsed;
  };
  std::string error;
  std::optional<nlohmann::json> parsedRoot = JsonFile::Parse(text, &error);
  if (!parsedRoot) return unreadable(Parsed::Kind::NotJson, error);
  const nlohmann::json& root = *parsedRoot;
  if (!root.is_object()) return unreadable(Parsed::Kind::NotACity, "the content is not a JSON object");
  const auto list = root.find("list");
  if (list != root.end() && !list->is_array())
    return unreadable(Parsed::Kind::NotACity, "its \"list\" is " + Quote(*list) + ", not a list");

  // Read before the return for a missing list, so an object without "list" still hands over its
  // cost.
  if (const auto cost = root.find("pendingCost"); cost != root.end()) {
    const std::optional<int32_t> value = JsonFile::ExactInt32(*cost);
    if (value) {
      parsed.pendingCost = *value;
    } else {
      parsed.dropped.push_back("\"pendingCost\" is " + Quote(*cost) + ", not a 32-bit integer; read as 0");
    }
  }
  if (list == root.end()) return parsed;

  std::unordered_set<int64_t> taken;
  taken.reserve(list->size());
  // The index counts dropped entries too, so a log line points to the position in the file.
  for (size_t i = 0; i < list->size(); ++i) {
    std::string why;
    PlacedBuildingRecordPtr record = RecordFrom((*list)[i], &why);
    if (!record) {
      parsed.dropped.push_back("record " + std::to_string(i) + " is dropped: " + why);
      continue;
    }
    why = limits.Refusal(*record);
    // Only a record within the limits claims its cell. If the first of two records on cell 4,5
    // breaks a limit, the second is kept; if both pass, insert fails for the second and it is
    // dropped.
    if (why.empty() && !taken.insert(CellKey(*record)).second) why = "another building stands on that cell";
    if (!why.empty()) {
      parsed.dropped.push_back(RecordName(i, *record) + " is dropped: " + why);
      continue;
    }
    parsed.records.push_back(std::move(record));
  }
  return parsed;
}

std::string CityFile::Format(const std::vector<PlacedBuildingRecordPtr>& records, int32_t pendingCost) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& record : records) {
    // Null entries are skipped, so the written list can be shorter than the vector.
    if (!record) continue;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const RecordMember& member : kRecordMembers) object[member.name] = record.get()->*member.field;
    list.push_back(std::move(object));
  }
  nlohmann::ordered_json root = nlohmann::ordered_json::object();
  root["list"] = std::move(list);
  root["pendingCost"] = pendingCost;
  return JsonFile::Format(root);
}

}  // namespace sky
