#include "platform/storage/storage_system.h"

#include "platform/core/world.h"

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

std::vector<SaveWriter::Unwritten> StorageSystem::UnwrittenFiles() const {
  return writer_ ? writer_->UnwrittenFiles() : std::vector<SaveWriter::Unwritten>{};
}

void StorageSystem::OnFrameEnd() {
  if (!writer_) return;
  // A disk that is full or read-only now may take the write a little later, with no new save to
  // ask for it.
  const double now = world().time().realSecondsSinceStart;
  if (now - lastRetry_ >= kRetrySeconds) {
    lastRetry_ = now;
    writer_->Retry();
  }
  writer_->Poll();
}

void StorageSystem::OnSceneChange() {
  FlushWrites();
}

void StorageSystem::OnSuspend() {
  FlushWrites();
}

}  // namespace sky
