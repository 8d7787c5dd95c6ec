#pragma once

#include <optional>

#include "platform/exchange/site_storage.h"

namespace sky {

// The browser's answer to how firmly it keeps the site's storage (web/page.js): whether it has granted
// persistence (navigator.storage.persisted(), asked at the page's start and again after the game's
// request through navigator.storage.persist()), and whether the page runs as an installed app (the
// standalone display mode, or Safari's home-screen flag). The answers are the page's, not a world's:
// they outlive a restart.
class WebSiteStorage : public SiteStorage {
 public:
  WebSiteStorage();

  void RequestPersistence() override;
  // Nullopt until the browser has answered, and again while a request waits for its answer.
  std::optional<bool> persisted() const override;
  bool installed() const override;
};

}  // namespace sky
