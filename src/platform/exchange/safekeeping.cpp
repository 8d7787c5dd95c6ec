#include "platform/exchange/safekeeping.h"

#include <utility>

#include "platform/core/world.h"
#include "platform/exchange/recording_file_exchange.h"
#include "platform/exchange/recording_site_storage.h"
#include "platform/storage/storage_system.h"

namespace sky {

Safekeeping::Safekeeping(World& world)
    : WorldSystem(world),
      files_(std::make_unique<RecordingFileExchange>()),
      site_(std::make_unique<RecordingSiteStorage>()) {}

Safekeeping::~Safekeeping() = default;

void Safekeeping::SetFileExchange(std::unique_ptr<FileExchange> exchange) {
  files_ = exchange ? std::move(exchange) : std::make_unique<RecordingFileExchange>();
}

void Safekeeping::SetSiteStorage(std::unique_ptr<SiteStorage> site) {
  site_ = site ? std::move(site) : std::make_unique<RecordingSiteStorage>();
}

void Safekeeping::RequestFreshStart(FreshStartWork work) {
  freshStart_ = std::move(work);
}

Safekeeping::FreshStartWork Safekeeping::TakeFreshStart() {
  return std::exchange(freshStart_, {});
}

void Safekeeping::OnFrameBegin() {
  files_->Poll();
}

void Safekeeping::OnFrameEnd() {
  if (requested_) return;
  // Asked once there is something to keep (a save asked for, or preferences an earlier start kept)
  // rather than at once: a browser grants persistence more readily to a site that holds something,
  // and a visitor who never plays leaves nothing worth keeping. Counted when a save is asked for,
  // not when it is written: the writer's thread must not decide which frame asks.
  StorageSystem* storage = world().FindSystem<StorageSystem>();
  SaveWriter* writer = storage ? storage->writer() : nullptr;
  if (!writer || (writer->asked() == 0 && storage->prefs().Keys().empty())) return;
  requested_ = true;
  site_->RequestPersistence();
}

}  // namespace sky
