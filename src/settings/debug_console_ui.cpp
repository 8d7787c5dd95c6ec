/*
 * Both actions work on the preference store reached through the world's StorageSystem; bringing
 * the hints back also deactivates the object this component sits on.
 */
#include "settings/debug_console_ui.h"

#include "guidance/first_run_hints.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"

namespace sky {

void DebugConsoleUI::DelAll() {
  world().System<StorageSystem>().prefs().DeleteAll();
}

}  // namespace sky

namespace sky {

void DebugConsoleUI::ShowHintsAgain() {
  FirstRunHints::ShowAgain(world().System<StorageSystem>().prefs());
  entity().SetActive(false);
}

}  // namespace sky
