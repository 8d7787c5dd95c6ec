/*
 * Runs the export and the import of a city as single commands that end in an exit status. Both
 * open the data directory through a GameApp, let CityTransfer finish an interrupted transfer, and
 * only then read or replace the city. Import checks the file before it opens the directory and
 * asks its question last, so a refused file or a declined question returns before
 * FinishInterrupted and Replace run.
 */
#include "app/city_file_commands.h"

#include <algorithm>
#include <cctype>
#include <istream>
#include <ostream>
#include <string>

#include "app/exit_status.h"
#include "app/game_app.h"
#include "city_data/city_archive.h"
#include "city_data/city_transfer.h"
#include "platform/core/log.h"
#include "platform/storage/file_io.h"
#include "platform/storage/file_system.h"
#include "platform/text/words.h"

namespace sky {
namespace fs = std::filesystem;
namespace {

UtcTime Now(const CommandLineOptions& options) {
  return options.utcStart.value_or(UtcClock::RealNow());
}

// Works on its own copy of the line: whitespace is dropped wherever it stands and case is folded,
// so " Yes\r" becomes "yes". An empty line counts as no.
bool IsYes(std::string line) {
  line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
             line.end());
  std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
  return line == "y" || line == "yes";
}

// The dated name is added only when the status can be had and shows a folder. A path that does not
// exist yet is taken as the file to write.
fs::path ExportTarget(const fs::path& file, FileSystem& files, UtcTime now) {
  FileStatus status;
  if (!files.Status(file, &status) && status.kind == FileKind::Folder)
    return file / CityArchive::FileName(now);
  return file;
}

}  // namespace

// Needs options.exportFile to hold a value, as it is dereferenced without a check.
int CityFileCommands::Export(const CommandLineOptions& options, const GameContent& content) {
  GameApp game(GameSettings::FromOptions(options), content);
  if (!game.OpenDataDirectory()) return kExitUsage;
  const FileIo io(game.fileSystem());
  CityTransfer::FinishInterrupted(io, game.dataDirectory(), content.cityLimits);
  // Taken once, so the city's content and the file name made from the date share the same instant.
  const UtcTime now = Now(options);
  const CityArchive::Content city =
      CityTransfer::FromFiles(io, game.dataDirectory(), content.cityLimits, now);
  const fs::path target = ExportTarget(*options.exportFile, game.fileSystem(), now);
  std::string failure;
  if (!io.Replace(target, CityArchive::Write(city), &failure)) {
    Log::Error("Export: cannot write \"" + target.string() + "\" (" + failure + ")");
    return kExitFailed;
  }
  Log::Info("Export: " + CityArchive::Summary(city) + " written to \"" + target.string() + "\"");
  return kExitOk;
}

int CityFileCommands::Import(const CommandLineOptions& options, const GameContent& content,
                             std::istream& answers, std::ostream& out) {
  const fs::path& file = *options.importFile;
  // Only a regular file: a pipe or a device would keep the command waiting, or reading, for ever.
  const FileIo::ReadResult read = FileIo(FileSystem::Disk()).Read(file);
  if (read.outcome != FileIo::ReadResult::Outcome::Read) {
    const std::string why =
        read.outcome == FileIo::ReadResult::Outcome::Missing ? "there is no such file" : read.reason;
    Log::Error("Import: cannot read \"" + file.string() + "\" (" + why + ")");
    return kExitFailed;
  }
  CityArchive::Opened opened = CityArchive::Open(file.filename().string(), read.text, content.cityLimits);
  if (opened.verdict != CityArchive::Opened::Verdict::Accepted) {
    Log::Error("Import: " + opened.message + " " +
               std::string(Words::Text(CityArchive::kUnchanged.id(), Language::English)));
    return kExitFailed;
  }
  // The directory is taken before the question, so that a game running on it says so at once.
  GameApp game(GameSettings::FromOptions(options), content);
  if (!game.OpenDataDirectory()) return kExitUsage;
  // The question ends without a line break, so it is flushed to be visible before the wait for an
  // answer.
  out << CityArchive::Summary(opened.content) << " \u2014 replace your city? [y/N] " << std::flush;
  std::string answer;
  // At the end of the input the answer stays empty, which IsYes takes as no.
  std::getline(answers, answer);
  if (!IsYes(answer)) {
    Log::Info("Import: " + std::string(Words::Text(CityArchive::kUnchanged.id(), Language::English)));
    return kExitFailed;
  }
  const FileIo io(game.fileSystem());
  CityTransfer::FinishInterrupted(io, game.dataDirectory(), content.cityLimits);
  // The content is moved out here, so the summary in the question has to be made earlier.
  const bool replaced = CityTransfer::Replace(io, game.dataDirectory(), std::move(opened.content),
                                              CityTransfer::Keep::Copies, content.cityLimits, Now(options));
  return replaced ? kExitOk : kExitFailed;
}

}  // namespace sky
