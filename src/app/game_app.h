#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/frame_report.h"
#include "app/game_content.h"
#include "platform/core/utc_clock.h"
#include "platform/storage/save_writer.h"

namespace sky {

class DirectoryLock;
class FileSystem;
class World;

// How one game is launched; restart launches again with the same settings.
struct GameSettings {
  static constexpr uint64_t kDefaultSeed = 1;

  uint64_t seed = kDefaultSeed;
  glm::vec2 screenSize{1080.0f, 1920.0f};
  std::filesystem::path dataDir;    // empty: $SKYLIFT_DATA_DIR, then the per-user folder
  bool simulatedClock = true;       // headless: the wall clock advances with game time
  std::optional<UtcTime> utcStart;  // the simulated clock's start; the real time when absent
  std::optional<ConstructRequest> construct;
  std::vector<AdsSetting> ads;
  std::optional<double> frameReportSeconds;
  // The language the game speaks whatever the player chose (--language); unset: the player's choice,
  // else the system's locale ("ru-RU"), which the windowed game reads from the system or the browser.
  std::optional<Language> language;
  std::string systemLocale;
  // Where the data directory lives: the disk when null; a test's file system must outlive the game.
  FileSystem* fileSystem = nullptr;
  // Saves are written on a thread of their own unless the platform has none.
  SaveWriter::Mode saveWriting = SaveWriter::Mode::Worker;

  static GameSettings FromOptions(const CommandLineOptions& options);
};

// One game: the world, its clock, its data directory and its scenes. Start builds the first scene;
// Restart tears the whole world down, persistent objects too, and launches again on the same data
// directory, as quitting and starting the game again would (the simulated clock goes on from where
// it was; --construct applies to the first launch only).
class GameApp {
 public:
  static constexpr float kHeadlessFrame = 1.0f / 60.0f;

  explicit GameApp(GameSettings settings, GameContent content = GameContent::Default());
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;
  ~GameApp();

  // False, after an error line, when the data directory or the first scene cannot be had, or when
  // another game holds the data directory.
  bool Start();
  // The first half of Start: the data directory chosen, made and locked for this game (what
  // --export and --import need, without a world).
  bool OpenDataDirectory();
  bool Restart();
  bool running() const { return world_ != nullptr; }

  // One frame of dt game seconds (the windowed loop); StepHeadless is one frame of 1/60 s.
  void Step(float dt, float unscaledDt = -1.0f);
  void StepHeadless() { Step(kHeadlessFrame); }

  World& world() { return *world_; }
  const GameSettings& settings() const { return settings_; }
  const GameContent& content() const { return content_; }
  const std::filesystem::path& dataDirectory() const { return dataDirectory_; }
  int launches() const { return launches_; }
  FileSystem& fileSystem() const;

 private:
  bool Launch(UtcTime clockStart, bool construct);
  // The world asked to end for work on its files (Safekeeping): it goes, the work runs, and the game
  // starts again on what the work left.
  void FreshStart();
  void MakeWorld(UtcTime clockStart);
  bool LoadFirstScene(bool construct);
  void HandOverDataDirectory();
  bool TakeDataDirectory();

  GameSettings settings_;
  GameContent content_;
  std::filesystem::path dataDirectory_;
  // Held from the start to the end of the game, restarts included: one game per data directory.
  std::unique_ptr<DirectoryLock> lock_;
  std::unique_ptr<World> world_;
  std::optional<FrameReport> frameReport_;
  int launches_ = 0;
};

}  // namespace sky
