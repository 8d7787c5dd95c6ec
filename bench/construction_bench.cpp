// The construction scene headless: one frame with a 50-block tower standing and swaying (logic and
// physics, to stay at or under 60 us), and a whole 10-block construction played by the built-in
// player, reported as game seconds per real second (to stay at or above 300). Then a headless frame
// of the game with towers of 10, 40, 100 and 200 blocks beside its floor, bare Bullet stepping the
// same bodies as often (BM_BareBulletFrame/N): the ratio of the two is the game's whole cost over
// the physics it needs, to stay at or under 1.5.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/autoplay.h"
#include "app/game_app.h"
#include "bare_tower.h"
#include "city_data/building_type_library.h"
#include "construction/block_collision_handler.h"
#include "construction/tower_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"

namespace sky {
namespace {

std::filesystem::path BenchDataDirectory() {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("skylift_construction_bench_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  return dir;
}

GameSettings Construct(int32_t blocks, const std::filesystem::path& dir) {
  GameSettings settings;
  settings.seed = 7;
  settings.dataDir = dir;
  settings.construct = ConstructRequest{0, blocks};
  return settings;
}

// Blocks as the tower holds them once landed: kinematic children of the tower root, tagged "Tower".
void StackTower(World& world, int blocks) {
  TowerManager& tower = *TowerManager::Instance();
  const Entity& middle = *BuildingTypeLibrary::Instance()->GetMiddleBlock(0);
  Transform* root = tower.towerRoot.get();
  for (int i = 0; i < blocks; ++i) {
    const glm::vec3 at = root->position() + glm::vec3(0.0f, 0.5f + static_cast<float>(i), 0.0f);
    Entity& block = world.Copy(middle, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    block.SetTag("Tower");
    block.Get<BlockCollisionHandler>()->hasLanded = true;
    block.transform().SetParent(root, true);
    tower.placedBlocks.emplace_back(&block.transform());
  }
}

void BM_ConstructionFrameWithFiftyBlockTower(benchmark::State& state) {
  Log::SetEcho(false);
  const std::filesystem::path dir = BenchDataDirectory();
  {
    GameApp game(Construct(60, dir));
    if (!game.Start()) {
      state.SkipWithError("the game did not start");
      return;
    }
    game.StepHeadless();
    StackTower(game.world(), 50);
    for (int i = 0; i < 120; ++i) game.StepHeadless();  // the drone out on its sweep
    for (auto _ : state) game.StepHeadless();
    state.counters["blocks"] = static_cast<double>(TowerManager::Instance()->placedBlocks.size());
  }
  std::filesystem::remove_all(dir);
  Log::SetEcho(true);
}
BENCHMARK(BM_ConstructionFrameWithFiftyBlockTower)->Unit(benchmark::kMicrosecond);

// A headless frame of the construction with a tower of N blocks, the drone out on its sweep.
void BM_HeadlessConstructionFrame(benchmark::State& state) {
  Log::SetEcho(false);
  const std::filesystem::path dir = BenchDataDirectory();
  const int blocks = static_cast<int>(state.range(0));
  {
    GameApp game(Construct(blocks + 10, dir));
    if (!game.Start()) {
      state.SkipWithError("the game did not start");
      return;
    }
    game.StepHeadless();
    StackTower(game.world(), blocks);
    for (int i = 0; i < 120; ++i) game.StepHeadless();
    for (auto _ : state) game.StepHeadless();
    state.counters["blocks"] = static_cast<double>(TowerManager::Instance()->placedBlocks.size());
  }
  std::filesystem::remove_all(dir);
  Log::SetEcho(true);
}
BENCHMARK(BM_HeadlessConstructionFrame)->Arg(10)->Arg(40)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

// The floor of the frame above: the same bodies in bare Bullet, stepped as a 1/60 s frame steps them
// (fixed steps of 0.02 s from an accumulator, five every six frames).
void BM_BareBulletFrame(benchmark::State& state) {
  bench::BareTower tower(static_cast<int>(state.range(0)));
  float accumulator = 0.0f;
  for (auto _ : state) {
    accumulator += GameApp::kHeadlessFrame;
    while (accumulator >= bench::kStep) {
      tower.Step();
      accumulator -= bench::kStep;
    }
    btTransform pose = tower.falling->getWorldTransform();
    benchmark::DoNotOptimize(pose);
  }
}
BENCHMARK(BM_BareBulletFrame)->Arg(10)->Arg(40)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_AutoplayTenBlockConstruction(benchmark::State& state) {
  Log::SetEcho(false);
  const std::filesystem::path dir = BenchDataDirectory();
  double gameSeconds = 0.0;
  int32_t unfinished = 0;
  for (auto _ : state) {
    GameApp game(Construct(10, dir));
    if (!game.Start()) {
      state.SkipWithError("the game did not start");
      break;
    }
    game.StepHeadless();
    Autoplay player(1);
    int64_t frames = 1;
    while (frames < 60 * 600 && player.BeforeFrame(game.world())) {
      game.StepHeadless();
      ++frames;
    }
    if (player.finished() != 1) ++unfinished;
    gameSeconds += static_cast<double>(frames) * GameApp::kHeadlessFrame;
  }
  // Game seconds played per real second.
  state.counters["speedup"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["unfinished"] = unfinished;
  std::filesystem::remove_all(dir);
  Log::SetEcho(true);
}
BENCHMARK(BM_AutoplayTenBlockConstruction)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sky
