#pragma once

#include <optional>

#include "platform/exchange/site_storage.h"

namespace sky {

// The site storage of a desktop, a headless run and a test: it asks nothing of anyone and says what it
// was set to say. By default the storage is a desktop's, kept for good by an installed program; a test
// sets a browser's answers (not yet known, or refused, not installed) to see what the game does then.
class RecordingSiteStorage : public SiteStorage {
 public:
  RecordingSiteStorage() = default;
  // `answer` is what a request for persistence makes `persisted` (nullopt: the platform never says).
  RecordingSiteStorage(std::optional<bool> persisted, bool installed, std::optional<bool> answer)
      : persisted_(persisted), installed_(installed), answer_(answer) {}

  void RequestPersistence() override;
  std::optional<bool> persisted() const override { return persisted_; }
  bool installed() const override { return installed_; }

  int requests() const { return requests_; }

 private:
  std::optional<bool> persisted_ = true;
  bool installed_ = true;
  std::optional<bool> answer_ = true;
  int requests_ = 0;
};

}  // namespace sky
