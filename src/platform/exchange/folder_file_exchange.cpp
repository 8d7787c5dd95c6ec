/*
 * Puts offered files into one folder and picks one back out of it by name. Offer and Pick do their
 * disk work at once but only queue the outcome in answers_; Poll later runs the callbacks.
 * Candidates orders names by the same " (N)" ending that FreeName adds, so the two must change
 * together.
 */
#include "platform/exchange/folder_file_exchange.h"

#include <algorithm>
#include <utility>

namespace sky {
namespace {

// "NAME (N)SUFFIX" -> ("NAME", N); a name without the number is N = 1.
std::pair<std::string, int> Numbered(std::string_view stem) {
  // In "city (12)" the bracket group starts at 4, so the digits are the 9 - 4 - 3 = 2 characters
  // from 6, giving ("city", 12).
  if (stem.size() > 4 && stem.back() == ')') {
    const size_t open = stem.rfind(" (");
    if (open != std::string_view::npos && open + 2 < stem.size() - 1) {
      const std::string_view digits = stem.substr(open + 2, stem.size() - open - 3);
      // Six digits at most keep std::stoi within int; a longer run stays part of the name, with N
      // = 1.
      if (digits.size() <= 6 &&
          std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {std::string(stem.substr(0, open)), std::stoi(std::string(digits))};
    }
  }
  return {std::string(stem), 1};
}

bool IsFolder(FileSystem& fs, const std::filesystem::path& path) {
  FileStatus status;
  return !fs.Status(path, &status) && status.kind == FileKind::Folder;
}

}  // namespace

FolderFileExchange::FolderFileExchange(std::filesystem::path folder, FileIo io, std::string pickPrefix,
                                       std::string pickSuffix)
    : folder_(std::move(folder)), io_(io), prefix_(std::move(pickPrefix)), suffix_(std::move(pickSuffix)) {}

std::filesystem::path FolderFileExchange::ChooseFolder(const Environment& environment,
                                                       const std::filesystem::path& fallback,
                                                       FileSystem& fileSystem) {
  // A variable that is set but empty counts as unset. The chosen folder need not exist yet, since
  // Offer creates it.
  if (const auto chosen = environment("SKYLIFT_EXPORT_DIR"); chosen && !chosen->empty())
    return std::filesystem::path(*chosen);
  const auto home = environment("HOME");
  if (!home || home->empty()) return fallback;
  std::filesystem::path downloads = std::filesystem::path(*home) / "Downloads";
  if (IsFolder(fileSystem, downloads)) return downloads;
  return std::filesystem::path(*home);
}

std::string FolderFileExchange::FreeName(const std::string& name) const {
  if (!io_.Exists(folder_ / name)) return name;
  const size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
  // Counting starts at 2 because Numbered reads the plain name as 1: with "a.json" and "a
  // (2).json" taken, the result is "a (3).json".
  for (int n = 2;; ++n) {
    std::string candidate = stem;
    candidate.append(" (").append(std::to_string(n)).append(")").append(extension);
    if (!io_.Exists(folder_ / candidate)) return candidate;
  }
}

void FolderFileExchange::Offer(const std::string& name, std::string text, OfferDone done) {
  Offered answer;
  std::string failure;
  const std::error_code made = io_.fileSystem().CreateFolders(folder_);
  const std::filesystem::path path = folder_ / FreeName(name);
  if (made) {
    answer.failure = "cannot make the folder " + folder_.string() + " (" + made.message() + ")";
  } else if (io_.Replace(path, text, &failure)) {
    answer.ok = true;
    answer.where = path.string();
  } else {
    answer.failure = failure;
  }
  answers_.push_back([done = std::move(done), answer = std::move(answer)] {
    if (done) done(answer);
  });
}

std::vector<std::string> FolderFileExchange::Candidates() const {
  std::vector<std::string> names;
  // A folder that cannot be listed gives no names, which Pick reports as no file found.
  if (io_.fileSystem().List(folder_, &names)) return {};
  std::erase_if(names, [this](const std::string& n) {
    // Something must stand between prefix and suffix. The length test also stops the two from
    // matching overlapping characters.
    return n.size() <= prefix_.size() + suffix_.size() || !n.starts_with(prefix_) || !n.ends_with(suffix_);
  });
  auto key = [this](const std::string& n) {
    return Numbered(std::string_view(n).substr(0, n.size() - suffix_.size()));
  };
  // Highest key first: names compare as text, then N as a number, so "a (10)" comes before "a
  // (9)", which plain text order would reverse.
  std::sort(names.begin(), names.end(),
            [&key](const std::string& a, const std::string& b) { return key(a) > key(b); });
  return names;
}

void FolderFileExchange::Pick(PickDone done) {
  Picked answer;
  const std::vector<std::string> names = Candidates();
  if (names.empty()) {
    answer.outcome = Picked::Outcome::Failed;
    answer.failure = "no file " + prefix_ + "..." + suffix_ + " in " + folder_.string();
  } else {
    // Only the first candidate is tried; if it cannot be read the pick fails rather than falling
    // back to an older file.
    const FileIo::ReadResult read = io_.Read(folder_ / names.front());
    answer.name = names.front();
    if (read.outcome == FileIo::ReadResult::Outcome::Read) {
      answer.outcome = Picked::Outcome::Picked;
      answer.text = read.text;
    } else {
      answer.outcome = Picked::Outcome::Failed;
      answer.failure = names.front() + " cannot be read (" +
                       (read.reason.empty() ? std::string("it is gone") : read.reason) + ")";
    }
  }
  answers_.push_back([done = std::move(done), answer = std::move(answer)] {
    if (done) done(answer);
  });
}

void FolderFileExchange::Poll() {
  std::vector<std::function<void()>> ready;
  // Swapped out first because a callback may call Offer or Pick, which would grow answers_ during
  // the loop; those new answers wait for the next Poll.
  ready.swap(answers_);
  for (const auto& answer : ready) answer();
}

}  // namespace sky
