#pragma once

#include <filesystem>
#include <string>

#include "city_data/city_archive.h"
#include "city_data/city_limits.h"
#include "platform/core/utc_clock.h"
#include "platform/storage/file_io.h"

namespace sky {

class World;

// Moving a whole city between the data directory and a city file (CityArchive): taking it out of the
// running game or out of the files, and putting a checked one in its place. Replacing works on the
// files while no game holds them open, so the game that starts next reads the new city exactly as it
// reads any city, and credits the income of the time since as for a game that was closed.
class CityTransfer {
 public:
  // Beside the save file while an import is being written: the city that goes in, so that a start
  // after a crash halfway carries the import to its end instead of playing half of each city.
  static constexpr const char* kPendingName = "import-pending.json";
  // The one undo the browser keeps: the city an import replaced, as a city file.
  static constexpr const char* kUndoName = "city-before-import.json";

  // How the city an import replaces is kept: "NAME.replaced-<UTC time>" copies of its two files, one
  // undo, or not at all (an undo itself).
  enum class Keep { Copies, OneUndo, Nothing };

  // The city as the running game holds it (the records in memory, the preferences as they stand), at
  // the world's time.
  static CityArchive::Content FromWorld(World& world);
  // The city as a start reads it from the data directory (the same checks, the same error lines; a
  // damaged file is set aside as then), at `now`.
  static CityArchive::Content FromFiles(const FileIo& io, const std::filesystem::path& directory,
                                        const CityLimits& limits, UtcTime now);

  // Puts `incoming`, a city that CityArchive::Open accepted, in place of the city in `directory` at
  // `now`, keeping the old one as `keep` says first (an undo is owed its income from `now` on). The income is
  // owed from the export on: the stored time of the last income is the export's time, or the earlier time the
  // file holds (a city exported while closed has not been paid for the time before the export either). False,
  // with an error line, when nothing could be changed; once the import is under way it is finished here or at
  // the next start.
  static bool Replace(const FileIo& io, const std::filesystem::path& directory, CityArchive::Content incoming,
                      Keep keep, const CityLimits& limits, UtcTime now);
  // Before a start reads the data directory: an import cut short is written to its end.
  static void FinishInterrupted(const FileIo& io, const std::filesystem::path& directory,
                                const CityLimits& limits);

  // The browser's undo: whether there is one, and putting that city back (it is then gone).
  static bool HasUndo(const FileIo& io, const std::filesystem::path& directory);
  static bool Undo(const FileIo& io, const std::filesystem::path& directory, const CityLimits& limits,
                   UtcTime now);
};

}  // namespace sky
