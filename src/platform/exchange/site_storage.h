#pragma once

#include <optional>

namespace sky {

// How firmly the platform keeps the game's data directory. A desktop keeps its files for good; a
// browser keeps a site's storage only while it pleases unless the site is granted persistence or
// runs as an installed app (a page added to the home screen), and may clear it after days without a
// visit or when space runs short.
class SiteStorage {
 public:
  virtual ~SiteStorage() = default;

  // Asks the platform to keep the storage for good (once is enough; the answer comes later).
  virtual void RequestPersistence() = 0;
  // Whether the storage is kept for good; nullopt until the platform has said.
  virtual std::optional<bool> persisted() const = 0;
  // Whether the game runs as an installed app (the browser's standalone display mode).
  virtual bool installed() const = 0;
};

}  // namespace sky
