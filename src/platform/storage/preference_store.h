#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/file_io.h"
#include "platform/storage/preference_file.h"
#include "platform/storage/save_writer.h"

namespace sky {

// The persistent key-value store of small values (coins, stage, clocks). Values live in memory; Save()
// hands the file to the save writer, which makes every write so far durable with an atomic replace of
// one JSON file, off the frame. Nothing is written when nothing changed since the last Save() or Load().
// The file is "preferences.json" in the data directory (its format: PreferenceFile).
class PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "preferences.json";

  // A store in memory only: Save() keeps nothing on disk.
  PreferenceStore() = default;
  // The store of `data_directory`/preferences.json, loaded at once, read through the writer's file
  // system and written by the writer (which must outlive the store's saves).
  PreferenceStore(const std::filesystem::path& data_directory, SaveWriter& writer);
  // A store in memory only that holds these values, as a file that held them would load.
  static PreferenceStore InMemory(PreferenceMap values);
  // What a start would read from `data_directory` (a damaged file is moved aside as then); Save()
  // keeps nothing.
  static PreferenceStore ReadOnly(const std::filesystem::path& data_directory, FileIo io = FileIo());

  // Replaces the values in memory by the file's. No file: empty. A damaged file is moved aside with an
  // error line and the store starts empty; an entry of a type the store does not keep is skipped with
  // an error line, once the file as it was has been kept (KeepCopyOfLoadedFile).
  void Load();
  // Before anything read from the file is dropped: keeps the file as the last Load() read it beside
  // it, as "preferences.json.unreadable-<UTC time>", once per load, with an error line naming the
  // copy. False when no copy could be made (or nothing was loaded).
  bool KeepCopyOfLoadedFile();

  // Asks the writer for the file when anything changed. A write that fails is kept by the writer and
  // made once the disk takes it (see SaveWriter), so nothing written here is ever dropped.
  void Save();

  // A key that is absent or holds another type gives the default.
  int32_t GetInt(std::string_view key, int32_t default_value = 0) const;
  float GetFloat(std::string_view key, float default_value = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view default_value = {}) const;

  // A write replaces the key whatever type it held. A float that is not finite cannot be stored: it is
  // refused with an error line and the key keeps its value.
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Every key, in sorted order; the value under a key or nullptr.
  std::vector<std::string> Keys() const;
  const PreferenceValue* Find(std::string_view key) const;
  // Every key -> its value, as written to disk (for state dumps).
  nlohmann::json ToJson() const;

  // Changed since the last Save(), or that save not yet on disk.
  bool HasUnsavedChanges() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  void Put(std::string_view key, PreferenceValue value);

  PreferenceMap values_;
  FileIo io_;
  SaveWriter* writer_ = nullptr;
  std::string loadedText_;  // what the last Load() read, until a copy of it is kept
  bool copyKept_ = false;
  std::filesystem::path file_;
  bool dirty_ = false;
};

}  // namespace sky
