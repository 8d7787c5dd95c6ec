/*
 * Checks the life of a GameApp: starting on a data folder, stepping frames, restarting in the same
 * process and failing to start when something is wrong. The fixture supplies a fixed seed and
 * start time and a folder name, so results can be compared with known values; tests that need
 * other settings change them before they build the game. Scenes come from the default content or
 * from a small GameContent built here, and the Keeper counts show whether a persistent object
 * outlived a restart. Log lines are captured where a failure must explain itself.
 */
#include "app/game_app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "app_test_support.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "platform/core/world.h"
#include "platform/storage/storage_system.h"
#include "scene_names/scene_names.h"

namespace sky {
namespace {

using namespace std::chrono;

// A persistent single instance, as the game's data holders are; counts its lives.
class Keeper : public ComponentOf<Keeper>, public SingleInstance<Keeper> {
 public:
  // Both counters are shared by all tests of the process, so the fixture sets them to zero before
  // each one.
  static inline int created = 0;
  static inline int destroyed = 0;
  void OnCreate() override {
    claimed_ = ClaimInstance(*this, true);
    // A Keeper made while another holds the claim is not counted, here or in OnDestroy, so the
    // counters follow successful claims and not objects.
    if (claimed_) ++created;
  }
  void OnDestroy() override {
    if (claimed_) ++destroyed;
  }

 private:
  bool claimed_ = false;
};

GameContent KeeperContent() {
  // Both scenes make a Keeper, so loading one after the other creates a second object that meets
  // the persistent first one.
  GameContent content;
  content.registerScenes = [](World& world) {
    world.RegisterScene(SceneNames::kPlanningScene, [](World& w) { w.Create("Keeper").Add<Keeper>(); });
    world.RegisterScene(SceneNames::kConstructionScene, [](World& w) { w.Create("Keeper").Add<Keeper>(); });
  };
  return content;
}

const UtcTime kStart = UtcTime(sys_days(year(2026) / March / 1) + hours(8));

class GameAppTest : public ::testing::Test {
 protected:
  GameAppTest() {
    Log::SetEcho(false);
    Keeper::created = Keeper::destroyed = 0;
    settings_.seed = 5;
    // Only named here, not created: making the folder is part of what Start is tested for.
    settings_.dataDir = dir_.path() / "data";
    settings_.utcStart = kStart;
  }
  ~GameAppTest() override { Log::SetEcho(true); }

  testing::TempDir dir_;
  GameSettings settings_;
};

TEST_F(GameAppTest, StartLoadsThePlanningSceneAndMakesTheDataDirectory) {
  GameApp game(settings_);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.world().sceneName(), SceneNames::kPlanningScene);
  EXPECT_TRUE(std::filesystem::is_directory(settings_.dataDir));
  // The temporary folder may lie behind a symbolic link, so both paths are resolved before they
  // are compared.
  EXPECT_EQ(std::filesystem::weakly_canonical(game.dataDirectory()),
            std::filesystem::weakly_canonical(settings_.dataDir));
  EXPECT_TRUE(game.world().clock().simulated());
  EXPECT_EQ(game.world().clock().Now(), kStart);
  EXPECT_EQ(game.world().screenSize(), glm::vec2(1080.0f, 1920.0f));
}

TEST_F(GameAppTest, ASecondGameOnTheSameDataDirectoryStopsAtStartUntilTheFirstEnds) {
  // Held by pointer so that the first game can be ended in the middle of the test.
  auto first = std::make_unique<GameApp>(settings_);
  ASSERT_TRUE(first->Start());
  {
    LogCapture log;
    GameApp second(settings_);
    EXPECT_FALSE(second.Start());
    EXPECT_TRUE(log.ContainsError("Another game is running on the data directory"));
  }
  ASSERT_TRUE(first->Restart()) << "a restart keeps the directory";
  first.reset();
  GameApp third(settings_);
  EXPECT_TRUE(third.Start());
}

TEST_F(GameAppTest, TemporariesOfAnInterruptedWriteAreRemovedAtStart) {
  // The leftovers must be there before the game starts, so the folder is made by hand.
  std::filesystem::create_directories(settings_.dataDir);
  for (const char* name : {"buildings.json.tmp-41-7", "preferences.json.tmp-41-8"})
    std::ofstream(settings_.dataDir / name) << "half a file";
  std::ofstream(settings_.dataDir / "notes.txt") << "not the game's";
  LogCapture log;
  GameApp game(settings_);
  ASSERT_TRUE(game.Start());
  // Two are counted although three files were written: notes.txt is not named like a temporary and
  // is left alone.
  EXPECT_TRUE(log.ContainsInfo("Removed 2 unfinished temporary file(s)"));
  EXPECT_FALSE(std::filesystem::exists(settings_.dataDir / "buildings.json.tmp-41-7"));
  EXPECT_TRUE(std::filesystem::exists(settings_.dataDir / "notes.txt"));
}

TEST_F(GameAppTest, ADataDirectoryRemovedWhileTheGameRunsIsMadeAgainByTheNextSave) {
  GameApp game(settings_);
  ASSERT_TRUE(game.Start());
  // The game is still running and keeps its settings, but the folder and the lock inside it are
  // gone.
  std::filesystem::remove_all(settings_.dataDir);
  StorageSystem& storage = game.world().System<StorageSystem>();
  storage.prefs().SetInt("Marker", 777);
  storage.prefs().Save();
  game.StepHeadless();
  // The next line reads the file from disk and not the store in memory, so pending writes have to
  // be finished first.
  storage.FlushWrites();
  EXPECT_EQ(PreferenceStore::ReadOnly(settings_.dataDir).GetInt("Marker"), 777);

  // The lock went with the folder made again: a second game still finds it held.
  LogCapture log;
  GameApp second(settings_);
  EXPECT_FALSE(second.Start());
  EXPECT_TRUE(log.ContainsError("Another game is running on the data directory"));
}

// The folder is removed and, before this game saves again, another game makes it and takes it: this
// game's saves then go nowhere, rather than over the other game's city.
TEST_F(GameAppTest, AGameWhoseFolderAnotherGameTookWritesNothingIntoIt) {
  GameApp game(settings_);
  ASSERT_TRUE(game.Start());
  std::filesystem::remove_all(settings_.dataDir);
  // This start succeeds because the lock went with the removed folder, although the first game
  // still runs.
  GameApp other(settings_);
  ASSERT_TRUE(other.Start());
  StorageSystem& otherStorage = other.world().System<StorageSystem>();
  otherStorage.prefs().SetInt("Marker", 1);
  otherStorage.prefs().Save();
  // The other game's save has to land before this game tries its own. A later write could cover a
  // 2 that got through, and the check for 1 would pass wrongly.
  otherStorage.FlushWrites();

  LogCapture log;
  StorageSystem& storage = game.world().System<StorageSystem>();
  storage.prefs().SetInt("Marker", 2);
  storage.prefs().Save();
  game.StepHeadless();
  storage.FlushWrites();
  EXPECT_EQ(PreferenceStore::ReadOnly(settings_.dataDir).GetInt("Marker"), 1);
  EXPECT_TRUE(log.ContainsError("another game holds its folder now"));
  // A write that was dropped must not make the file count as saved.
  EXPECT_FALSE(storage.IsCurrent(storage.prefs().file()));
}

TEST_F(GameAppTest, HeadlessFramesAdvanceGameTimeAndTheSimulatedClock) {
  GameApp game(settings_);
  ASSERT_TRUE(game.Start());
  for (int i = 0; i < 60; ++i) game.StepHeadless();
  // The counter is -1 before the first frame, so 60 frames end at 59. At a sixtieth of a second
  // each they add up to one second, compared with a tolerance because the steps are rounded.
  EXPECT_EQ(game.world().time().frameCount, 59);
  EXPECT_NEAR(game.world().time().time, 1.0, 1e-5);
  EXPECT_NEAR(duration<double>(game.world().clock().Now() - kStart).count(), 1.0, 1e-4);
}

TEST_F(GameAppTest, RestartTearsDownPersistentObjectsAndKeepsTheClockGoing) {
  GameApp game(settings_, KeeperContent());
  ASSERT_TRUE(game.Start());
  // Drawn before a frame is stepped, so that the restarted game can be asked at the same point and
  // must give the same number.
  const float firstRandom = game.world().random().Value();
  // One and a half seconds of game time, enough to show a clock that was set back to kStart.
  for (int i = 0; i < 90; ++i) game.StepHeadless();
  const UtcTime before = game.world().clock().Now();
  const std::filesystem::path directory = game.dataDirectory();
  ASSERT_EQ(Keeper::created, 1);

  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(Keeper::destroyed, 1);  // the persistent object did not survive
  EXPECT_EQ(Keeper::created, 2);    // the new launch made its own
  ASSERT_NE(Keeper::Instance(), nullptr);
  // The claim must belong to the new world and not point into the one torn down.
  EXPECT_EQ(&Keeper::Instance()->world(), &game.world());
  EXPECT_EQ(game.world().sceneName(), SceneNames::kPlanningScene);
  EXPECT_EQ(game.world().time().frameCount, -1);  // a new game from its first frame
  // Frames are counted anew, but the clock goes on from where the last launch stopped.
  EXPECT_EQ(game.world().clock().Now(), before);
  EXPECT_EQ(game.dataDirectory(), directory);
  EXPECT_EQ(game.world().random().Value(), firstRandom);  // the same seed, as a relaunch would
  // The first Start counts as a launch too.
  EXPECT_EQ(game.launches(), 2);
}

TEST_F(GameAppTest, RestartKeepsFlushedPreferencesAndLosesUnflushedOnes) {
  GameApp game(settings_);
  ASSERT_TRUE(game.Start());
  StorageSystem& storage = game.world().System<StorageSystem>();
  EXPECT_EQ(storage.dataDirectory(), game.dataDirectory());
  storage.prefs().SetInt("Coins", 500);
  storage.prefs().Save();
  storage.prefs().SetInt("CurrentStage", 2);  // written but never flushed, as when the game is killed
  ASSERT_TRUE(game.Restart());
  // Fetched again, because the `storage` reference belongs to the world that Restart tore down.
  PreferenceStore& prefs = game.world().System<StorageSystem>().prefs();
  EXPECT_EQ(prefs.GetInt("Coins"), 500);
  EXPECT_FALSE(prefs.HasKey("CurrentStage"));
}

TEST_F(GameAppTest, ConstructStartsInTheConstructionSceneOnlyAtTheFirstLaunch) {
  GameContent content = KeeperContent();
  std::vector<ConstructRequest> asked;
  // The hook notes the request, loads the scene itself and returns true to say that construction
  // began. It holds `asked` by reference, so `asked` is declared before the game and outlives it.
  content.startConstruction = [&](World& world, const ConstructRequest& request) {
    asked.push_back(request);
    world.LoadSceneNow(SceneNames::kConstructionScene);
    return true;
  };
  settings_.construct = ConstructRequest{3, 12};
  GameApp game(settings_, content);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.world().sceneName(), SceneNames::kConstructionScene);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (ConstructRequest{3, 12}));
  ASSERT_TRUE(game.Restart());
  EXPECT_EQ(game.world().sceneName(), SceneNames::kPlanningScene);
  // Still one request: Restart opens the planning scene although settings_.construct is unchanged.
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(GameAppTest, ConstructWithoutAConstructionSceneFailsWithAnErrorLine) {
  settings_.construct = ConstructRequest{0, 5};
  // startConstruction is left unset and only the planning scene is registered, so the request has
  // nowhere to go.
  GameContent content;
  content.registerScenes = [](World& world) {
    world.RegisterScene(SceneNames::kPlanningScene, [](World&) {});
  };
  GameApp game(settings_, content);
  LogCapture log;
  EXPECT_FALSE(game.Start());
  EXPECT_FALSE(game.running());
  EXPECT_TRUE(log.ContainsError("--construct"));
}

TEST_F(GameAppTest, MissingFirstSceneFailsWithAnErrorLine) {
  GameContent content;
  // A callable that registers nothing, so the failure is about the missing scene, which the error
  // line must name.
  content.registerScenes = [](World&) {};
  GameApp game(settings_, content);
  LogCapture log;
  EXPECT_FALSE(game.Start());
  EXPECT_TRUE(log.ContainsError(SceneNames::kPlanningScene));
}

TEST_F(GameAppTest, UnusableDataDirectoryFailsToStart) {
  const std::filesystem::path file = dir_.path() / "plain_file";
  std::ofstream(file) << "not a folder";
  // A path below a plain file: no folder can be made there whatever the permissions, so the
  // failure does not depend on which user runs the test.
  settings_.dataDir = file / "data";
  GameApp game(settings_);
  LogCapture log;
  EXPECT_FALSE(game.Start());
  EXPECT_GE(log.ErrorCount(), 1);
}

TEST_F(GameAppTest, SettingsFollowTheCommandLine) {
  CommandLineOptions options;
  options.headless = true;
  options.screen = {720, 1280};
  options.dataDir = "/tmp/x";
  options.utcStart = kStart;
  const GameSettings headless = GameSettings::FromOptions(options);
  // The options carry no seed yet, so the default has to appear; the second conversion below sets
  // one.
  EXPECT_EQ(headless.seed, GameSettings::kDefaultSeed);
  EXPECT_EQ(headless.screenSize, glm::vec2(720.0f, 1280.0f));
  EXPECT_EQ(headless.dataDir, "/tmp/x");
  EXPECT_TRUE(headless.simulatedClock);
  EXPECT_EQ(headless.utcStart, kStart);
  options.headless = false;
  options.seed = 99;
  const GameSettings windowed = GameSettings::FromOptions(options);
  // Of the changes made since the first conversion, the headless flag is the one that turns the
  // simulated clock off.
  EXPECT_FALSE(windowed.simulatedClock);
  EXPECT_EQ(windowed.seed, 99u);
}

TEST_F(GameAppTest, WindowedSettingsUseTheRealClock) {
  settings_.simulatedClock = false;
  GameApp game(settings_);
  ASSERT_TRUE(game.Start());
  // Only the kind of clock is checked, as the time it shows depends on the machine.
  EXPECT_FALSE(game.world().clock().simulated());
}

}  // namespace
}  // namespace sky
