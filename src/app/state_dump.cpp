/*
 * Builds the game's state as one JSON object by running a table of named providers against the
 * world. WithCoreMembers gives the starting table, subsystems then replace or add entries with
 * Set, and Capture calls the providers afresh each time, so a dump shows the world at the moment
 * of the call. Line wraps that as one line of text.
 */
#include "app/state_dump.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"

namespace sky {
namespace {

nlohmann::json Null(World&) {
  return nullptr;
}

}  // namespace

const std::vector<std::string>& StateDump::ContractMembers() {
  static const std::vector<std::string> members = {
      "scene",   "frame",   "time",     "utc",          "labels",   "windows",
      "buttons", "coins",   "prefs",    "stage",        "gridSize", "availableBuildings",
      "records", "pending", "planning", "construction", "ads",      "sound",
  };
  return members;
}

StateDump StateDump::WithCoreMembers() {
  StateDump dump;
  // Must come before the Sets below: Set replaces, so run later it would turn the core members
  // back to null.
  for (const std::string& name : ContractMembers()) dump.Set(name, Null);
  dump.Set("scene", [](World& world) -> nlohmann::json {
    if (world.sceneName().empty()) return nullptr;
    return world.sceneName();
  });
  dump.Set("frame", [](World& world) -> nlohmann::json { return world.time().frameCount; });
  dump.Set("time", [](World& world) -> nlohmann::json { return world.time().time; });
  dump.Set("utc", [](World& world) -> nlohmann::json { return Culture::FormatIso8601(world.clock().Now()); });
  dump.Set("prefs", [](World& world) -> nlohmann::json {
    StorageSystem* storage = world.FindSystem<StorageSystem>();
    return storage ? storage->prefs().ToJson() : nlohmann::json(nullptr);
  });
  return dump;
}

void StateDump::Set(std::string name, Provider provider) {
  providers_[std::move(name)] = std::move(provider);
}

// Drops the key itself: unlike a contract member left at null, a removed one is missing from the
// dump.
void StateDump::Remove(std::string_view name) {
  auto it = providers_.find(name);
  if (it != providers_.end()) providers_.erase(it);
}

bool StateDump::Has(std::string_view name) const {
  return providers_.find(name) != providers_.end();
}

nlohmann::json StateDump::Capture(World& world) const {
  nlohmann::json state = nlohmann::json::object();
  for (const auto& [name, provider] : providers_) {
    try {
      // An empty provider reads null here, as calling an empty std::function would throw and log
      // an error.
      state[name] = provider ? provider(world) : nlohmann::json(nullptr);
    } catch (const std::exception& e) {
      Log::Error("dump: member \"" + name + "\" failed: " + e.what());
      state[name] = nullptr;
    }
  }
  return state;
}

std::string StateDump::Line(World& world) const {
  // Invalid UTF-8 in a label must not abort the dump: it is replaced, not thrown.
  return "STATE " + Capture(world).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace sky
