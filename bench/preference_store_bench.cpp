// A preference store of 10,000 keys, saved and loaded; each should stay well under 5 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_directory.h"
#include "platform/core/log.h"
#include "platform/storage/preference_store.h"

namespace sky {
namespace {

constexpr int kKeys = 10000;

// A mix like the game's: mostly integers, some floats and date texts.
void Fill(PreferenceStore& store) {
  for (int i = 0; i < kKeys; ++i) {
    std::string key = "Key_" + std::to_string(i);
    switch (i % 4) {
      case 0:
        store.SetFloat(key, static_cast<float>(i) * 0.37f);
        break;
      case 1:
        store.SetString(key, "2026-12-29 22:46:" + std::to_string(i % 60));
        break;
      default:
        store.SetInt(key, i * 7919 - 1000000);
        break;
    }
  }
}

void BM_Save10000Keys(benchmark::State& state) {
  Log::SetEcho(false);
  BenchDirectory dir("skylift-bench-prefs");
  SaveWriter writer(FileIo(), SaveWriter::Mode::InLine);
  PreferenceStore store(dir.path(), writer);
  Fill(store);
  int round = 0;
  for (auto _ : state) {
    store.SetInt("Coins", ++round);  // something changed, so the save really writes
    store.Save();
    writer.Flush();
  }
  if (writer.failures() > 0) state.SkipWithError("save failed");
}
BENCHMARK(BM_Save10000Keys)->Unit(benchmark::kMillisecond);

void BM_Load10000Keys(benchmark::State& state) {
  Log::SetEcho(false);
  BenchDirectory dir("skylift-bench-prefs");
  {
    SaveWriter writer(FileIo(), SaveWriter::Mode::InLine);
    PreferenceStore store(dir.path(), writer);
    Fill(store);
    store.Save();
  }
  PreferenceStore store = PreferenceStore::ReadOnly(dir.path());
  for (auto _ : state) {
    store.Load();
    benchmark::DoNotOptimize(store.GetInt("Key_2"));
  }
  if (store.Keys().size() != kKeys) state.SkipWithError("load lost keys");
}
BENCHMARK(BM_Load10000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky
