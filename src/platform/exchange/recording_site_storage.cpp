/*
 * Counts persistence requests and applies the preset answer.
 */
#include "platform/exchange/recording_site_storage.h"

namespace sky {

void RecordingSiteStorage::RequestPersistence() {
  ++requests_;
  // Tests presence, not truth: a false answer is stored too.
  if (answer_) persisted_ = answer_;
}

}  // namespace sky
