#include "app/game_app.h"

#include <chrono>

#include "city_data/city_transfer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/exchange/file_exchange.h"
#include "platform/exchange/safekeeping.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/directory_lock.h"
#include "platform/storage/file_io.h"
#include "platform/storage/file_system.h"
#include "platform/storage/storage_system.h"
#include "platform/text/words.h"
#include "scene_names/scene_names.h"
#include "scenes/scene_registry.h"
#include "settings/language_choice.h"

namespace sky {

namespace {
constexpr const char* kFirstScene = SceneNames::kPlanningScene;
}  // namespace

GameSettings GameSettings::FromOptions(const CommandLineOptions& options) {
  GameSettings s;
  s.seed = options.seed.value_or(kDefaultSeed);
  s.screenSize = glm::vec2(static_cast<float>(options.screen.x), static_cast<float>(options.screen.y));
  s.dataDir = options.dataDir;
  s.simulatedClock = options.headless;
  s.utcStart = options.utcStart;
  s.construct = options.construct;
  s.ads = options.ads;
  s.frameReportSeconds = options.frameReportSeconds;
  s.language = options.language;
  return s;
}

GameApp::GameApp(GameSettings settings, GameContent content)
    : settings_(std::move(settings)), content_(std::move(content)) {
  if (settings_.frameReportSeconds) frameReport_.emplace(*settings_.frameReportSeconds);
}

GameApp::~GameApp() = default;

bool GameApp::Start() {
  if (!OpenDataDirectory()) return false;
  return Launch(settings_.utcStart.value_or(UtcClock::RealNow()), settings_.construct.has_value());
}

bool GameApp::OpenDataDirectory() {
  const DataDirectory directory =
      DataDirectory::Open(settings_.dataDir, DataDirectory::ProcessEnvironment(), fileSystem());
  if (!directory.ok()) return false;
  dataDirectory_ = directory.path();
  return TakeDataDirectory();
}

bool GameApp::Restart() {
  if (!world_) return false;
  const UtcTime now = world_->clock().Now();
  // The old world goes first, so that its single instances are gone before the new scene claims them.
  world_.reset();
  return Launch(now, false);
}

bool GameApp::Launch(UtcTime clockStart, bool construct) {
  ++launches_;
  // Before anything reads the files: a city import that a crash cut short is written to its end.
  CityTransfer::FinishInterrupted(FileIo(fileSystem()), dataDirectory_, content_.cityLimits);
  MakeWorld(clockStart);
  if (LoadFirstScene(construct)) return true;
  world_.reset();
  return false;
}

void GameApp::MakeWorld(UtcTime clockStart) {
  world_ = std::make_unique<World>(WorldConfig{settings_.seed, settings_.screenSize});
  if (settings_.simulatedClock) {
    world_->clock().Simulate(clockStart);
  } else {
    // The real clock: from --utc-start on, at that offset; a restart keeps the offset it had.
    world_->clock().UseRealClockFrom(clockStart);
  }
  HandOverDataDirectory();
  // The game's own file exchange first: the platform's services (prepareWorld: a browser's) replace it.
  Safekeeping& keeping = world_->System<Safekeeping>();
  if (content_.makeFileExchange) keeping.SetFileExchange(content_.makeFileExchange(*world_));
  if (content_.prepareWorld) content_.prepareWorld(*world_, settings_);
  // Before the first scene writes a text.
  Words::SetLanguage(settings_.language.value_or(
      LanguageChoice::Choose(world_->System<StorageSystem>().prefs(), settings_.systemLocale)));
  if (content_.registerScenes) {
    content_.registerScenes(*world_);
  } else {
    RegisterScenes(*world_);
  }
}

bool GameApp::LoadFirstScene(bool construct) {
  if (construct) {
    if (!world_->HasScene(SceneNames::kConstructionScene) || !content_.startConstruction) {
      Log::Error("--construct: the construction scene is not part of this build yet.");
      return false;
    }
    return content_.startConstruction(*world_, *settings_.construct) && !world_->sceneName().empty();
  }
  if (!world_->HasScene(kFirstScene)) {
    Log::Error(std::string("The first scene \"") + kFirstScene + "\" is not registered.");
    return false;
  }
  world_->LoadSceneNow(kFirstScene);
  return true;
}

bool GameApp::TakeDataDirectory() {
  lock_ = std::make_unique<DirectoryLock>(fileSystem(), dataDirectory_);
  const std::error_code error = lock_->Take();
  if (error == std::errc::resource_unavailable_try_again) {
    // Two games writing one city would each save over the other's buildings.
    Log::Error("Another game is running on the data directory \"" + dataDirectory_.string() +
               "\"; only one game at a time may use it.");
    return false;
  }
  if (error) {
    // A file system without locks (some network and browser ones) still holds a city.
    Log::Error("Cannot lock the data directory \"" + dataDirectory_.string() + "\" (" + error.message() +
               "); the game goes on without the lock.");
  }
  // Only the holder of the lock may do this: a temporary of another running game is no leftover.
  const int removed = FileIo(fileSystem()).RemoveLeftoverTemporaries(dataDirectory_);
  if (removed > 0) {
    Log::Info("Removed " + std::to_string(removed) + " unfinished temporary file(s) from the data directory");
  }
  return true;
}

FileSystem& GameApp::fileSystem() const {
  return settings_.fileSystem ? *settings_.fileSystem : FileSystem::Disk();
}

void GameApp::HandOverDataDirectory() {
  // The preference store loads here, before any scene reads it.
  StorageSystem& storage = world_->System<StorageSystem>();
  storage.SetFileSystem(fileSystem());
  storage.SetWriterMode(settings_.saveWriting);
  storage.SetDirectoryLock(lock_.get());
  storage.SetDataDirectory(dataDirectory_);
}

void GameApp::FreshStart() {
  const Safekeeping::FreshStartWork work = world_->System<Safekeeping>().TakeFreshStart();
  const UtcTime now = world_->clock().Now();
  // The old world goes first, writing what it still had on its way; the work then has the files to
  // itself.
  world_.reset();
  work(FileIo(fileSystem()), dataDirectory_);
  Launch(now, false);
}

void GameApp::Step(float dt, float unscaledDt) {
  if (!world_) return;
  const auto began = std::chrono::steady_clock::now();
  world_->Step(dt, unscaledDt);
  if (const Safekeeping* keep = world_->FindSystem<Safekeeping>(); keep && keep->freshStartRequested()) {
    FreshStart();
    return;
  }
  if (frameReport_) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    frameReport_->Record(dt, took.count());
  }
}

}  // namespace sky
