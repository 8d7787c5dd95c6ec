/*
 * Moves whole cities between the running world, the save file and preferences of a directory, and
 * archive files beside them. Replace keeps the old city if asked, writes the incoming one whole to
 * a pending file, rewrites the two files and only then removes the pending one. While that file
 * exists an import is unfinished, and FinishInterrupted repeats the two writes from it. Undo is a
 * Replace fed from the archive that an earlier Replace left behind.
 */
#include "city_data/city_transfer.h"

#include <optional>
#include <utility>

#include "city_data/building_data.h"
#include "city_data/city_file.h"
#include "city_data/preference_keys.h"
#include "city_data/saved_preferences.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/preference_file.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"

namespace sky {
namespace fs = std::filesystem;
namespace {

fs::path SaveFile(const fs::path& directory) {
  return directory / BuildingData::kSaveFileName;
}

fs::path PreferencesFile(const fs::path& directory) {
  return directory / PreferenceStore::kFileName;
}

PreferenceMap ValuesOf(const PreferenceStore& store) {
  PreferenceMap values;
  for (const std::string& key : store.Keys())
    if (const PreferenceValue* value = store.Find(key)) values.emplace(key, *value);
  return values;
}

// The income clock of an imported city: paid up to the export at the latest. Its first start says
// nothing of the time away: the player was not away from this city.
void OweIncomeFromExport(CityArchive::Content& city) {
  PreferenceMap& prefs = city.preferences;
  // Set for each imported city, before the early returns below.
  prefs[PreferenceKeys::kCityImported] = int32_t{1};
  if (!prefs.contains(PreferenceKeys::kFirstLaunch)) return;  // a first start sets the clock itself
  const auto it = prefs.find(PreferenceKeys::kLastIncomeTime);
  const auto* text = it == prefs.end() ? nullptr : std::get_if<std::string>(&it->second);
  const std::optional<UtcTime> last = text ? Culture::ParseDateTime(*text) : std::nullopt;
  // A payment before the export stays, so the time between the two is still owed. A later, missing
  // or unreadable one becomes the export time: with an export at 12:10, a last payment at 12:00 is
  // kept and one at 12:30 turns into 12:10.
  if (last && *last <= city.exported) return;
  prefs[PreferenceKeys::kLastIncomeTime] = Culture::FormatDateTime(city.exported);
}

// Writes the two files of the city; false with `failure` at the first that cannot be written.
bool WriteCity(const FileIo& io, const fs::path& directory, const CityArchive::Content& city,
               std::string* failure) {
  // The preferences are written only after the save file succeeded. A failure between the two
  // leaves a new city beside old preferences, which is why callers keep the pending file until
  // this returns true.
  return io.Replace(SaveFile(directory), CityFile::Format(city.records, city.pendingCost), failure) &&
         io.Replace(PreferencesFile(directory), PreferenceFile::Format(city.preferences), failure);
}

bool RemoveFile(const FileIo& io, const fs::path& path) {
  FileSystem& files = io.fileSystem();
  // A result that tests true means the removal failed; the folder is flushed only after a removal
  // that worked.
  if (files.Remove(path)) return false;
  files.FlushFolder(path.parent_path());
  return true;
}

// "NAME.replaced-<UTC time>" beside each file that exists; false with `failure` when one cannot be
// kept (then the import does not go on: the player's city must survive it).
bool KeepCopies(const FileIo& io, const fs::path& directory, std::string* kept, std::string* failure) {
  for (const fs::path& path : {SaveFile(directory), PreferencesFile(directory)}) {
    const FileIo::ReadResult file = io.Read(path);
    // Nothing to keep is no failure: with neither file there, the result is true and kept stays
    // empty.
    if (file.outcome == FileIo::ReadResult::Outcome::Missing) continue;
    if (file.outcome == FileIo::ReadResult::Outcome::Unreadable) {
      *failure = path.filename().string() + " cannot be read (" + file.reason + ")";
      return false;
    }
    const std::optional<fs::path> copy = io.CopyAside(path, file.text, failure, "replaced");
    // Stops at the first failure. A copy already made of the other file stays on disk, and the
    // files in place are untouched.
    if (!copy) return false;
    *kept += (kept->empty() ? "\"" : ", \"") + copy->string() + "\"";
  }
  return true;
}

bool KeepUndo(const FileIo& io, const fs::path& directory, const CityLimits& limits, UtcTime now,
              std::string* failure) {
  // The archive is dated now, the moment of replacement, so an undo later caps the last income
  // time at that moment. Each call overwrites the one undo file, so a single step back is kept.
  const CityArchive::Content before = CityTransfer::FromFiles(io, directory, limits, now);
  return io.Replace(directory / CityTransfer::kUndoName, CityArchive::Write(before), failure);
}

}  // namespace

CityArchive::Content CityTransfer::FromWorld(World& world) {
  CityArchive::Content city;
  if (const BuildingData* data = BuildingData::Instance()) {
    // Each record is copied into a new object, so changes in the running game do not reach the
    // content. Without a BuildingData instance the city has no records and a cost of 0.
    for (const auto& record : data->placedBuildings)
      if (record) city.records.push_back(std::make_shared<PlacedBuildingRecord>(*record));
    city.pendingCost = data->pendingCost;
  }
  city.preferences = ValuesOf(world.System<StorageSystem>().prefs());
  city.exported = world.clock().Now();
  return city;
}

CityArchive::Content CityTransfer::FromFiles(const FileIo& io, const fs::path& directory,
                                             const CityLimits& limits, UtcTime now) {
  CityArchive::Content city;
  city.exported = now;
  PreferenceStore prefs = PreferenceStore::ReadOnly(directory, io);
  // The count of problems is ignored here, unlike in an import: this reads the city in place as
  // far as it can be read.
  SavedPreferences::Check(prefs);
  city.preferences = ValuesOf(prefs);
  const FileIo::ReadResult file = io.Read(SaveFile(directory));
  if (file.outcome == FileIo::ReadResult::Outcome::Unreadable) {
    Log::Error(std::string(BuildingData::kSaveFileName) + " cannot be read (" + file.reason +
               "); the city is taken as empty");
  } else if (file.outcome == FileIo::ReadResult::Outcome::Read) {
    // The stage comes from the preferences, so they have to be loaded before the save file is
    // parsed. A missing save file reaches neither branch and gives an empty city without an error
    // line.
    const int32_t stage = prefs.GetInt(PreferenceKeys::kCurrentStage, PreferenceKeys::kDefaultCurrentStage);
    CityFile::Parsed parsed = CityFile::Parse(file.text, limits.AtStage(stage));
    if (parsed.kind != CityFile::Parsed::Kind::City)
      Log::Error(std::string(BuildingData::kSaveFileName) + ": " + parsed.reason +
                 "; the city is taken as empty");
    for (const std::string& line : parsed.dropped)
      Log::Error(std::string(BuildingData::kSaveFileName) + ": " + line);
    city.records = std::move(parsed.records);
    city.pendingCost = parsed.pendingCost;
  }
  return city;
}

bool CityTransfer::Replace(const FileIo& io, const fs::path& directory, CityArchive::Content incoming,
                           Keep keep, const CityLimits& limits, UtcTime now) {
  // Done before anything is written, so the pending file already holds the adjusted income clock
  // and a later finish needs no second adjustment.
  OweIncomeFromExport(incoming);
  const std::string summary = CityArchive::Summary(incoming);
  std::string failure;
  std::string kept;
  if (keep == Keep::Copies && !KeepCopies(io, directory, &kept, &failure)) {
    Log::Error("Import: the city in place could not be kept (" + failure + "); nothing is replaced");
    return false;
  }
  if (keep == Keep::OneUndo && !KeepUndo(io, directory, limits, now, &failure)) {
    Log::Error("Import: the city in place could not be kept for an undo (" + failure +
               "); nothing is replaced");
    return false;
  }
  const fs::path pending = directory / kPendingName;
  // Up to here a failure leaves the city in place untouched. Once this write succeeds, the whole
  // incoming city is on disk and the import can be completed from it.
  if (!io.Replace(pending, CityArchive::Write(incoming), &failure)) {
    Log::Error("Import: cannot write \"" + pending.string() + "\" (" + failure + "); nothing is replaced");
    return false;
  }
  if (!WriteCity(io, directory, incoming, &failure)) {
    Log::Error("Import: " + failure + "; the next start finishes the import");
    // True although the files may be half changed: the pending file stays, and FinishInterrupted
    // completes the import from it.
    return true;
  }
  // Has to come last; without the pending file, an interruption between the two writes could not
  // be finished.
  RemoveFile(io, pending);
  Log::Info("Import: the city is now " + summary +
            (kept.empty() ? std::string() : "; the city it replaced is kept as " + kept));
  return true;
}

void CityTransfer::FinishInterrupted(const FileIo& io, const fs::path& directory, const CityLimits& limits) {
  const fs::path pending = directory / kPendingName;
  const FileIo::ReadResult file = io.Read(pending);
  if (file.outcome == FileIo::ReadResult::Outcome::Missing) return;
  // An unreadable file gives a default Opened, whose verdict is Damaged, so it takes the same path
  // as a refused one.
  const CityArchive::Opened opened = file.outcome == FileIo::ReadResult::Outcome::Read
                                         ? CityArchive::Open(kPendingName, file.text, limits)
                                         : CityArchive::Opened{};
  std::string failure;
  if (opened.verdict != CityArchive::Opened::Verdict::Accepted) {
    // Written whole by the game itself, so this is damage from outside: the city in place stays.
    if (!io.MoveAside(pending, &failure)) RemoveFile(io, pending);
    Log::Error("Import: the import that was cut short cannot be finished; the city stays as it is");
    return;
  }
  // Writes both files again, whichever of them the first attempt had reached; repeating a finished
  // write gives the same content.
  if (!WriteCity(io, directory, opened.content, &failure)) {
    Log::Error("Import: the import that was cut short cannot be finished yet (" + failure + ")");
    // The pending file is left in place, so the next call tries again.
    return;
  }
  RemoveFile(io, pending);
  Log::Info("Import: the import that was cut short is finished: " + CityArchive::Summary(opened.content));
}

// Tells only that the file exists; Undo can still return false when its content is refused.
bool CityTransfer::HasUndo(const FileIo& io, const fs::path& directory) {
  return io.Exists(directory / kUndoName);
}

bool CityTransfer::Undo(const FileIo& io, const fs::path& directory, const CityLimits& limits, UtcTime now) {
  const fs::path undo = directory / kUndoName;
  const FileIo::ReadResult file = io.Read(undo);
  if (file.outcome != FileIo::ReadResult::Outcome::Read) {
    Log::Error("Import: there is no city to bring back");
    return false;
  }
  CityArchive::Opened opened = CityArchive::Open(kUndoName, file.text, limits);
  // Open has already logged the reason, and the undo file stays.
  if (opened.verdict != CityArchive::Opened::Verdict::Accepted) return false;
  // Keep::Nothing leaves the undo file alone, so it is still there if Replace fails. The city
  // being undone is not kept, so there is no redo.
  if (!Replace(io, directory, std::move(opened.content), Keep::Nothing, limits, now)) return false;
  // Fine even when Replace only got as far as the pending file, since that one now holds the whole
  // city.
  RemoveFile(io, undo);
  return true;
}

}  // namespace sky
