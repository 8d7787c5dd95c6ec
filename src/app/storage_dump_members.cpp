/*
 * Adds a `storage` member to the dump that reads Safekeeping and its site afresh on each capture,
 * or null when the world has no such system.
 */
#include "app/storage_dump_members.h"

#include "app/state_dump.h"
#include "platform/core/world.h"
#include "platform/exchange/safekeeping.h"
#include "platform/exchange/site_storage.h"

namespace sky {
namespace {

nlohmann::json Storage(World& world) {
  const Safekeeping* keeping = world.FindSystem<Safekeeping>();
  if (!keeping) return nullptr;
  const std::optional<bool> persisted = keeping->site().persisted();
  // Null keeps "not known yet" apart from a definite false.
  return {{"persisted", persisted ? nlohmann::json(*persisted) : nlohmann::json(nullptr)},
          {"installed", keeping->site().installed()},
          {"persistenceRequested", keeping->persistenceRequested()}};
}

}  // namespace

void StorageDumpMembers::Add(StateDump& dump) {
  dump.Set("storage", Storage);
}

}  // namespace sky
