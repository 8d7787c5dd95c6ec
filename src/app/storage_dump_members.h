#pragma once

namespace sky {

class StateDump;

// The "storage" dump member: how firmly the platform keeps the city. persisted is whether the storage
// is kept for good (null until the platform has said), installed whether the game runs as an installed
// app, and persistenceRequested whether the game has asked for it (at the first save).
class StorageDumpMembers {
 public:
  static void Add(StateDump& dump);
};

}  // namespace sky
