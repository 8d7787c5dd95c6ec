// Physics costs: one fixed step of the construction tower through PhysicsWorld beside the same step
// in bare Bullet (the ratio is the adapter's overhead), and a tap's ray cast against the planning grid.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bare_tower.h"
#include "platform/core/entity.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sky {
namespace {

// Drives both towers from the same step size, sway angle and drop interval, so that step n poses
// the blocks alike on either side. The PhysicsWorld tower turns one root entity and its child
// blocks follow, while BareTower sets the pose of each body itself. Both report stays/step, which
// shows whether the two did comparable contact work before their times are compared. The ray
// benchmark builds a world of its own, steps it once and then cycles through a fixed list of rays.
constexpr int kTowerBlocks = 50;
using bench::kFloorSize;
using bench::kFloorThickness;
using bench::kStep;
using bench::kStepsPerDrop;
using bench::SwayRadians;
// Measured from centre to centre: over a top block at y 49.5 the falling one starts at 50.8, which
// leaves unit blocks a gap of 0.3, and 0.2 off centre in x.
const glm::vec3 kDropAboveTop(bench::kDropAboveTopX, bench::kDropAboveTopY, 0.0f);

// Sits on the falling block, so it counts that block's contacts with the tower and the floor, the
// same pairs that BareTower's collision filters let through.
class ContactCounter : public ComponentOf<ContactCounter> {
 public:
  int64_t begins = 0;
  int64_t stays = 0;
  void OnContactBegin(Entity&) override { ++begins; }
  void OnContactStay(Entity&) override { ++stays; }
};

void BM_TowerStep_PhysicsWorld(benchmark::State& state) {
  World world;
  PhysicsWorld& physics = world.System<PhysicsWorld>();
  Entity& floor = world.Create("Floor");
  floor.transform().SetLocalPosition(glm::vec3(0.0f, -kFloorThickness * 0.5f, 0.0f));
  floor.Add<BoxCollider>(glm::vec3(kFloorSize, kFloorThickness, kFloorSize));
  Entity& root = world.Create("TowerRoot");
  Entity* top = nullptr;
  for (int i = 0; i < kTowerBlocks; ++i) {
    Entity& block = world.Create("Block", &root.transform());
    block.transform().SetLocalPosition(glm::vec3(0.0f, 0.5f + i, 0.0f));
    block.Add<RigidBody>(true);
    block.Add<BoxCollider>();
    top = &block;
  }
  Entity& falling = world.Create("Falling");
  RigidBody& body = falling.Add<RigidBody>();
  falling.Add<BoxCollider>();
  ContactCounter& counter = falling.Add<ContactCounter>();

  int step = 0;
  for (auto _ : state) {
    if (step % kStepsPerDrop == 0) {
      // Read before the root turns for this step, so the start follows the pose of the step
      // before; BareTower::Step keeps the same order.
      const glm::vec3 start = top->transform().position() + kDropAboveTop;
      falling.transform().SetPositionAndRotation(start, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      body.SetVelocity(glm::vec3(0.0f));
      body.SetAngularVelocity(glm::vec3(0.0f));
    }
    root.transform().SetLocalRotation(glm::angleAxis(SwayRadians(step), glm::vec3(0.0f, 0.0f, 1.0f)));
    physics.OnFixedStep(kStep);
    ++step;
  }
  state.counters["stays/step"] = static_cast<double>(counter.stays) / step;
  // Scaled from steps to drops: 6 begins in 240 steps are 6 * 120 / 240 = 3 per drop.
  state.counters["begins/drop"] = static_cast<double>(counter.begins) * kStepsPerDrop / step;
}
BENCHMARK(BM_TowerStep_PhysicsWorld);

// The same scene straight in Bullet, configured as PhysicsWorld configures it.
void BM_TowerStep_BareBullet(benchmark::State& state) {
  bench::BareTower tower(kTowerBlocks);
  for (auto _ : state) {
    tower.Step();
    btTransform pose = tower.falling->getWorldTransform();
    benchmark::DoNotOptimize(pose);
  }
  state.counters["stays/step"] = static_cast<double>(tower.touching) / tower.steps;
}
BENCHMARK(BM_TowerStep_BareBullet);

// The planning grid: 11 x 11 cells over a water plane, cast at from the planning camera's corner.
constexpr int kGrid = 11;
const glm::vec3 kEye(5.0f - 1.48f, 8.19f, 5.0f - 5.54f);

// Each ray aims at the middle of a cell's top face, at y 0.05 because the cells are 0.1 high and
// centred on 0. The directions are not normalised: their length is the distance from the eye to
// that point.
std::vector<Ray> CellRays() {
  std::vector<Ray> rays;
  for (int x = 0; x < kGrid; ++x)
    for (int z = 0; z < kGrid; ++z) rays.emplace_back(kEye, glm::vec3(x, 0.05f, z) - kEye);
  return rays;
}

void BM_Raycast_121Cells(benchmark::State& state) {
  World world;
  PhysicsWorld& physics = world.System<PhysicsWorld>();
  for (int x = 0; x < kGrid; ++x)
    for (int z = 0; z < kGrid; ++z) {
      Entity& cell = world.Create("Cell_" + std::to_string(x) + "_" + std::to_string(z));
      cell.transform().SetLocalPosition(glm::vec3(x, 0.0f, z));
      cell.Add<BoxCollider>(glm::vec3(0.9f, 0.1f, 0.9f));
    }
  Entity& water = world.Create("Water");
  water.SetLayer(kWaterLayer);
  water.transform().SetLocalPosition(glm::vec3(5.0f, -0.5f, 5.0f));
  water.Add<BoxCollider>(glm::vec3(60.0f, 0.1f, 60.0f));
  physics.OnFixedStep(kStep);
  const std::vector<Ray> rays = CellRays();
  size_t i = 0;
  int64_t hits = 0;
  for (auto _ : state) {
    std::optional<RaycastHit> hit = physics.Raycast(rays[i], kAllLayers);
    // Water lies on a layer the cast includes, so a ray that slips past the cells can still return
    // a hit; only hits on cells count, and cellHits is 1 when every ray finds one.
    hits += hit.has_value() && hit->object != &water;
    benchmark::DoNotOptimize(hit);
    i = i + 1 == rays.size() ? 0 : i + 1;
  }
  state.counters["cellHits"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
}
BENCHMARK(BM_Raycast_121Cells);

}  // namespace
}  // namespace sky
