#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/core/world_system.h"
#include "platform/storage/file_io.h"

namespace sky {

class FileExchange;
class SiteStorage;

// The world's way to keep the player's files beyond the data directory: world.System<Safekeeping>().
// - files(): where a file the player keeps leaves and comes back (a RecordingFileExchange until the app
//   or the backend sets the platform's);
// - site(): how firmly the platform keeps the data directory (a desktop's until the backend sets a
//   browser's); once the data directory holds something (the first save, or preferences an earlier
//   start kept) the game asks for it to be kept for good;
// - a fresh start: work on the data directory that must run while no world holds it open (replacing
//   the city's files), after which the game starts again on what it left.
class Safekeeping : public WorldSystem {
 public:
  // How a city replaced by another is kept: as "NAME.replaced-<UTC time>" copies beside the files,
  // where a desktop player can find them, or as one undo the game offers (a browser's files are out
  // of the player's reach).
  enum class Replaced { Copies, OneUndo };
  using FreshStartWork = std::function<void(const FileIo& io, const std::filesystem::path& dataDirectory)>;

  explicit Safekeeping(World& world);
  ~Safekeeping() override;

  // Null puts the default back.
  void SetFileExchange(std::unique_ptr<FileExchange> exchange);
  void SetSiteStorage(std::unique_ptr<SiteStorage> site);
  FileExchange& files() { return *files_; }
  SiteStorage& site() { return *site_; }
  const SiteStorage& site() const { return *site_; }

  void SetReplaced(Replaced replaced) { replaced_ = replaced; }
  Replaced replaced() const { return replaced_; }

  // True once the storage was asked to keep the data directory for good.
  bool persistenceRequested() const { return requested_; }

  // The app ends this world at the end of the frame, runs `work`, and starts the game again.
  void RequestFreshStart(FreshStartWork work);
  bool freshStartRequested() const { return static_cast<bool>(freshStart_); }
  FreshStartWork TakeFreshStart();

  void OnFrameBegin() override;
  void OnFrameEnd() override;

 private:
  std::unique_ptr<FileExchange> files_;
  std::unique_ptr<SiteStorage> site_;
  Replaced replaced_ = Replaced::Copies;
  bool requested_ = false;
  FreshStartWork freshStart_;
};

}  // namespace sky
