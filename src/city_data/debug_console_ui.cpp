/*
 * Looks up the preference store through the world's StorageSystem on each call and empties it.
 */
#include "city_data/debug_console_ui.h"

#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"

namespace sky {

void DebugConsoleUI::DelAll() {
  world().System<StorageSystem>().prefs().DeleteAll();
}

}  // namespace sky
