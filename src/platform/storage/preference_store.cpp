/*
 * Holds the preferences in a sorted map and tracks in dirty_ whether they differ from what was
 * last loaded or handed to the writer. Setters go through Put() and typed getters through Find(),
 * while Save() formats the whole map and queues it as one file. Without a writer the same code
 * serves as a store in memory. The text read by Load() is held until a copy of it is made, so that
 * entries the store cannot keep are not lost from sight.
 */
#include "platform/storage/preference_store.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/std_compat.h"
#include "platform/storage/file_io.h"
#include "platform/storage/json_file.h"

namespace sky {
namespace {

// Same type and same bits: -0.0 replacing 0.0 is a change worth saving.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
  // An integer 1 and a float 1.0 differ here, so a change of type alone is saved too.
  if (a.index() != b.index()) return false;
  if (const auto* x = std::get_if<double>(&a)) {
    return BitCast<uint64_t>(*x) == BitCast<uint64_t>(std::get<double>(b));
  }
  return a == b;
}

}  // namespace

PreferenceStore::PreferenceStore(const std::filesystem::path& data_directory, SaveWriter& writer)
    : io_(writer.io()), writer_(&writer), file_(data_directory / kFileName) {
  // Load() uses io_ and file_, so it runs once both are set.
  Load();
}

PreferenceStore PreferenceStore::InMemory(PreferenceMap values) {
  PreferenceStore store;
  store.values_ = std::move(values);
  return store;
}

// With writer_ left null, Save() clears the flag and writes nothing. Load() still acts on the disk
// when the file is damaged or holds entries to skip.
PreferenceStore PreferenceStore::ReadOnly(const std::filesystem::path& data_directory, FileIo io) {
  PreferenceStore store;
  store.io_ = io;
  store.file_ = data_directory / kFileName;
  store.Load();
  return store;
}

void PreferenceStore::Load() {
  // Everything is reset first, so each early return below leaves an empty store with nothing to
  // save. A store without a file is emptied as well.
  values_.clear();
  dirty_ = false;
  loadedText_.clear();
  copyKept_ = false;
  if (file_.empty()) return;
  const FileIo& io = io_;
  FileIo::ReadResult file = io.Read(file_);
  if (file.outcome == FileIo::ReadResult::Outcome::Missing) return;
  if (file.outcome == FileIo::ReadResult::Outcome::Unreadable) {
    JsonFile::MoveAsideUnreadable(io, file_, file.reason);
    return;
  }
  std::string error;
  std::optional<PreferenceFile::Parsed> parsed = PreferenceFile::Parse(file.text, &error);
  if (!parsed) {
    JsonFile::MoveAsideUnreadable(io, file_, error);
    return;
  }
  values_ = std::move(parsed->values);
  // Parse() reads from file.text, so the text is moved only afterwards, and before
  // KeepCopyOfLoadedFile() needs it.
  loadedText_ = std::move(file.text);
  if (parsed->skipped.empty()) return;
  KeepCopyOfLoadedFile();
  for (const std::string& line : parsed->skipped) Log::Error(line);
  // The file is written again without them, so that the next start does not drop them once more.
  dirty_ = true;
}

// Works from the text in memory as Load() read it. After a failure that text stays, so a later
// call can try again; after a success further calls return true without a second copy.
bool PreferenceStore::KeepCopyOfLoadedFile() {
  if (copyKept_) return true;
  if (file_.empty() || loadedText_.empty()) return false;
  std::string failure;
  const std::optional<std::filesystem::path> copy = io_.CopyAside(file_, loadedText_, &failure);
  if (!copy) {
    Log::Error("\"" + file_.string() + "\" as it was could not be kept (" + failure + ")");
    return false;
  }
  Log::Error("\"" + file_.string() + "\" holds what the game cannot use; the file as it was is kept as \"" +
             copy->string() + "\"");
  copyKept_ = true;
  loadedText_.clear();
  return true;
}

// dirty_ is cleared when the text is handed over, not when it reaches the disk;
// HasUnsavedChanges() asks the writer about the rest.
void PreferenceStore::Save() {
  if (!dirty_) return;
  dirty_ = false;
  if (writer_) writer_->Write(file_, PreferenceFile::Format(values_));
}

bool PreferenceStore::HasUnsavedChanges() const {
  return dirty_ || (writer_ && !writer_->IsCurrent(file_));
}

// Nothing is converted between types: an entry 5.0 read here gives the default, and so does an
// integer 5 read by GetFloat().
int32_t PreferenceStore::GetInt(std::string_view key, int32_t default_value) const {
  const PreferenceValue* value = Find(key);
  const int32_t* number = value ? std::get_if<int32_t>(value) : nullptr;
  return number ? *number : default_value;
}

float PreferenceStore::GetFloat(std::string_view key, float default_value) const {
  const PreferenceValue* value = Find(key);
  // The reader accepts 3.4028235e+38, which as a double lies just above FLT_MAX; the clamp brings
  // it into range before the cast.
  const double* number = value ? std::get_if<double>(value) : nullptr;
  // Only floats are ever stored (the reader refuses anything beyond their range).
  return number ? static_cast<float>(
                      std::clamp(*number, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)))
                : default_value;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view default_value) const {
  const PreferenceValue* value = Find(key);
  const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string(default_value);
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  Put(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  // JSON has no number for infinity or NaN, so such a value could not be read back.
  if (!std::isfinite(value)) {
    Log::Error("Preference \"" + std::string(key) +
               "\" cannot hold a float that is not finite; kept as it was");
    return;
  }
  Put(key, PreferenceFile::FromFloat(value));
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

// An equal value returns before dirty_ is set: setting coins to 5 twice, with a Save() after each,
// queues one write at most. Lookup takes the string_view as it is, and a string is built only for
// a new key.
void PreferenceStore::Put(std::string_view key, PreferenceValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (!SameValue(it->second, value)) {
    it->second = std::move(value);
  } else {
    return;
  }
  dirty_ = true;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

// Deleting an absent key changes nothing and so asks for no write.
void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

// The pointer leads into the map. It holds while other keys are added or changed, but not after
// this key is deleted or the store is cleared or loaded again.
const PreferenceValue* PreferenceStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// Shares PreferenceFile::ToJson() with Format(), so a dump and the file show the same values.
nlohmann::json PreferenceStore::ToJson() const {
  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : values_) document.emplace(key, PreferenceFile::ToJson(value));
  return document;
}

}  // namespace sky
