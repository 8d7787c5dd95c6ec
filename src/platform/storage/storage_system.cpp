#include "platform/storage/storage_system.h"

namespace sky {

void StorageSystem::SetDataDirectory(const std::filesystem::path& directory) {
  directory_ = directory;
  prefs_ = PreferenceStore(directory, io());
}

}  // namespace sky
