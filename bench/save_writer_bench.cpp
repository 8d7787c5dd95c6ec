// What a save costs the frame that asks for it: the preference store of a game that earns (nine keys,
// saved at every income update) on the real disk, with the writer on its own thread (the game) and
// in-line (each save's two flushes on the frame, as before the writer). The floor, measured in the
// same run, is the work no save can leave to another thread: formatting the file's text.
// Counters: x_floor, the mean main-thread cost as a multiple of the floor's; p50_us, p99_us and
// max_us, the main-thread cost of one save at the median, the 99th percentile and at worst, beside
// floor_p99_us and floor_max_us, the same of the floor in the same iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_directory.h"
#include "platform/core/log.h"
#include "platform/storage/file_io.h"
#include "platform/storage/preference_file.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/save_writer.h"

namespace sky {
namespace {

using Clock = std::chrono::steady_clock;

// The keys a game that earns keeps, with values of their usual size.
void FillLikeAGame(PreferenceStore& store) {
  store.SetInt("Coins", 123456);
  store.SetInt("FirstLaunch", 1);
  store.SetString("LastIncomeTime", "2026-03-01 10:00:00");
  store.SetInt("LastBlocks", 12);
  store.SetInt("ConstructionCount", 41);
  store.SetInt("CurrentStage", 3);
  store.SetFloat("ADSTimer_TotalTime", 1234.5f);
  store.SetInt("HintsSeen", 63);
  store.SetInt("Vibration", 1);
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

struct Spread {
  double mean = 0.0, p50 = 0.0, p99 = 0.0, max = 0.0;
};

Spread SpreadOf(std::vector<double> costs) {
  Spread spread;
  if (costs.empty()) return spread;
  std::sort(costs.begin(), costs.end());
  for (double c : costs) spread.mean += c;
  spread.mean /= static_cast<double>(costs.size());
  spread.p50 = costs[costs.size() / 2];
  spread.p99 = costs[costs.size() * 99 / 100];
  spread.max = costs.back();
  return spread;
}

// One income update's save as the frame pays it: a changed balance, the save, and the end of the
// frame (where an in-line writer writes). Each iteration first times the floor, one format of the
// same text, so that both see the same machine. With a pause between saves the writer has the time
// to write each one (written = iterations), as at one income update a second; without, it merges them.
void SaveEveryFrame(benchmark::State& state, SaveWriter::Mode mode, std::chrono::milliseconds pause = {}) {
  Log::SetEcho(false);
  BenchDirectory dir("skylift-bench-saves");
  SaveWriter writer(FileIo(), mode);
  PreferenceStore store(dir.path(), writer);
  FillLikeAGame(store);
  PreferenceMap values;
  for (const std::string& key : store.Keys()) values.emplace(key, *store.Find(key));
  std::vector<double> floors, costs;
  int32_t coins = 0;
  for (auto _ : state) {
    auto begin = Clock::now();
    values["Coins"] = ++coins;
    benchmark::DoNotOptimize(PreferenceFile::Format(values));
    floors.push_back(Seconds(Clock::now() - begin));
    begin = Clock::now();
    store.SetInt("Coins", coins);
    store.Save();
    writer.Poll();
    costs.push_back(Seconds(Clock::now() - begin));
    if (pause.count() > 0) {
      state.PauseTiming();
      std::this_thread::sleep_for(pause);
      state.ResumeTiming();
    }
  }
  writer.Flush();
  if (writer.failures() > 0) state.SkipWithError("a save failed");
  const Spread floor = SpreadOf(floors), save = SpreadOf(costs);
  state.counters["x_floor"] = save.mean / floor.mean;
  state.counters["p50_us"] = save.p50 * 1e6;
  state.counters["p99_us"] = save.p99 * 1e6;
  state.counters["max_us"] = save.max * 1e6;
  state.counters["floor_p99_us"] = floor.p99 * 1e6;
  state.counters["floor_max_us"] = floor.max * 1e6;
  state.counters["written"] = static_cast<double>(writer.written());
}

void BM_SaveOnTheWriterThread(benchmark::State& state) {
  SaveEveryFrame(state, SaveWriter::Mode::Worker);
}
BENCHMARK(BM_SaveOnTheWriterThread)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_SaveOnTheWriterThreadEachWritten(benchmark::State& state) {
  SaveEveryFrame(state, SaveWriter::Mode::Worker, std::chrono::milliseconds(30));
}
BENCHMARK(BM_SaveOnTheWriterThreadEachWritten)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_SaveInLine(benchmark::State& state) {
  SaveEveryFrame(state, SaveWriter::Mode::InLine);
}
BENCHMARK(BM_SaveInLine)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
}  // namespace sky
