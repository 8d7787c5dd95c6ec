#include "platform/storage/storage_system.h"

namespace sky {

StorageSystem::~StorageSystem() = default;

void StorageSystem::SetDataDirectory(const std::filesystem::path& directory) {
  prefs_ = PreferenceStore();
  writer_.reset();  // flushes what the last directory still had on its way
  directory_ = directory;
  writer_ = std::make_unique<SaveWriter>(io(), mode_, lock_);
  prefs_ = PreferenceStore(directory, *writer_);
}

void StorageSystem::Write(const std::filesystem::path& path, std::string text) {
  if (writer_) writer_->Write(path, std::move(text));
}

bool StorageSystem::IsCurrent(const std::filesystem::path& path) const {
  return !writer_ || writer_->IsCurrent(path);
}

void StorageSystem::FlushWrites() {
  if (writer_) writer_->Flush();
}

void StorageSystem::OnFrameEnd() {
  if (writer_) writer_->Poll();
}

void StorageSystem::OnSceneChange() {
  FlushWrites();
}

void StorageSystem::OnSuspend() {
  FlushWrites();
}

}  // namespace sky
