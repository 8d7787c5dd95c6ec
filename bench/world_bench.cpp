// One frame (World::Step at 1/60 s) of 1,000 active objects with one trivial component each: the
// engine's own cost per frame, to stay at or under 10 us.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/world.h"

namespace sky {
namespace {

constexpr int kObjects = 1000;

class Counter : public ComponentOf<Counter> {
 public:
  void OnFrame() override { ++frames; }
  int frames = 0;
};

void BM_WorldStepThousandObjects(benchmark::State& state) {
  World world;
  for (int i = 0; i < kObjects; ++i) world.Create("Object " + std::to_string(i)).Add<Counter>();
  world.Step(1.0f / 60.0f);  // set-up steps out of the way
  for (auto _ : state) world.Step(1.0f / 60.0f);
  benchmark::DoNotOptimize(world.FindFirst<Counter>()->frames);
  state.counters["objects"] = kObjects;
}
BENCHMARK(BM_WorldStepThousandObjects)->Unit(benchmark::kMicrosecond);

// The same frame with a tenth of the objects made and destroyed every frame, as blocks and effects are.
void BM_WorldStepWithChurn(benchmark::State& state) {
  World world;
  for (int i = 0; i < kObjects; ++i) world.Create("Object " + std::to_string(i)).Add<Counter>();
  world.Step(1.0f / 60.0f);
  std::vector<Entity*> churn;
  for (auto _ : state) {
    for (Entity* o : churn) world.Destroy(*o);
    churn.clear();
    for (int i = 0; i < kObjects / 10; ++i) {
      Entity& o = world.Create("Churn");
      o.Add<Counter>();
      churn.push_back(&o);
    }
    world.Step(1.0f / 60.0f);
  }
  state.counters["objects"] = kObjects;
}
BENCHMARK(BM_WorldStepWithChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky
