/*
 * Checks that a tap releases the hanging block during the drone's sweep and is ignored at other
 * times. A tap goes through the pointer input, the controller reads it in the next step, and the
 * effects show in the block's body, the tower's last block and the drone's state. Further tests
 * cover taps that must do nothing: on the interface, held from an earlier frame, while travelling,
 * or while a block is still falling. The last one plays a whole two-block construction through to
 * the result window.
 */
#include "construction/block_drop_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "construction/construction_test_scene.h"
#include "platform/input/pointer_input.h"

namespace sky {
namespace {

using testing::ConstructionTestScene;
using testing::DroneRig;

// Screen points of the 1080 x 1920 test screen: open ground, and the first life image.
constexpr glm::vec2 kOpenGround{540.0f, 700.0f};
constexpr glm::vec2 kOverLifeImage{108.0f, 1824.0f};

// A scene whose drone sweeps with its first block hung.
struct SweepScene : ConstructionTestScene {
  SweepScene() {
    Step();
    rig.PlaceInSweep(glm::vec3(0.0f), true);
  }
  Entity* Hanging() const { return rig.spawner->currentBlock(); }
  // The step between press and release lets the controller see the press in the frame it begins;
  // releasing afterwards makes the next Tap a new press.
  void Tap(glm::vec2 at = kOpenGround) {
    InputOf(world()).Press(at);
    Step();
    InputOf(world()).Release();
  }
};

// The release velocity is the drone's direction times the multiplier, plus one unit downward. For
// (0.6, 0, 0.8) and 2 that is (1.2, -1, 1.6); a drone moving straight up at 5 gives 5 - 1 = 4.
TEST(BlockDropController, TapDuringTheSweepReleasesTheBlockAlongTheDronesMotion) {
  struct Case {
    std::optional<glm::vec3> direction;  // none: no drone linked
    float multiplier;
    glm::vec3 velocity;
  };
  const Case cases[] = {
      {glm::vec3(1.0f, 0.0f, 0.0f), 5.0f, {5.0f, -1.0f, 0.0f}},
      {glm::vec3(0.0f), 5.0f, {0.0f, -1.0f, 0.0f}},  // a drone standing still
      {glm::vec3(0.6f, 0.0f, 0.8f), 2.0f, {1.2f, -1.0f, 1.6f}},
      {glm::vec3(0.0f, 1.0f, 0.0f), 5.0f, {0.0f, 4.0f, 0.0f}},
      {std::nullopt, 5.0f, {0.0f, -1.0f, 0.0f}},  // no drone: straight down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.velocity.x << " " << c.velocity.y << " " << c.velocity.z);
    SweepScene scene;
    scene.rig.dropper->dropForceMultiplier = c.multiplier;
    if (c.direction)
      scene.rig.drone->movementDirection = *c.direction;
    else
      scene.rig.dropper->droneMover.reset();
    // Taken before the tap, because the spawner gives the block up on release and Hanging() then
    // returns null.
    Entity* block = scene.Hanging();
    ASSERT_NE(block, nullptr);
    const glm::vec3 before = block->transform().position();

    scene.Tap();
    EXPECT_EQ(scene.Hanging(), nullptr);
    EXPECT_EQ(block->transform().parent(), nullptr);
    // The tap's own step may already move the freed block a little, hence the tolerance of 0.2.
    EXPECT_NEAR(glm::distance(block->transform().position(), before), 0.0f, 0.2f);
    const RigidBody* body = block->Get<RigidBody>();
    EXPECT_FALSE(body->isKinematic());
    EXPECT_NEAR(glm::distance(body->velocity(), c.velocity), 0.0f, 1e-5f);
    EXPECT_TRUE(block->Get<BoxCollider>()->enabled());
    EXPECT_NE(block->Get<BlockCollisionHandler>(), nullptr);
    EXPECT_EQ(scene.tower->lastBlock.get(), block);
    // A linked drone is sent on its way by the drop. With the link cleared the block still falls,
    // but the drone is not told and goes on sweeping.
    EXPECT_EQ(scene.rig.drone->currentState,
              c.direction ? DroneState::MovingTo4 : DroneState::MovingBetween2And3);
  }
}

TEST(BlockDropController, TapOnTheInterfaceNeverDrops) {
  SweepScene scene;
  scene.Tap(kOverLifeImage);
  EXPECT_NE(scene.Hanging(), nullptr);
  EXPECT_EQ(scene.rig.drone->currentState, DroneState::MovingBetween2And3);
}

TEST(BlockDropController, OnlyTheFrameThePressBeginsCounts) {
  SweepScene scene;
  // The second press follows a full press and release, and its own frame is ended before the scene
  // steps. The three steps then see a pointer that is down but was not pressed in their frame.
  InputOf(scene.world()).Press(kOpenGround);
  InputOf(scene.world()).Release();
  InputOf(scene.world()).EndFrame();
  InputOf(scene.world()).Press(kOpenGround);
  InputOf(scene.world()).EndFrame();  // held from an earlier frame
  scene.Step(3);
  EXPECT_NE(scene.Hanging(), nullptr);
}

TEST(BlockDropController, TapWhileTravellingOrWhileTheLastBlockFallsDoesNothing) {
  // A block hangs in each of these states, so it is the drone's state alone that refuses the tap.
  for (DroneState state : {DroneState::MovingTo2, DroneState::MovingTo4, DroneState::ReturningTo1}) {
    SweepScene scene;
    scene.rig.drone->currentState = state;
    scene.Tap();
    EXPECT_NE(scene.Hanging(), nullptr) << static_cast<int>(state);
  }
  SweepScene scene;
  // High above and far aside, this block cannot land or reach the floor within the one step of the
  // tap, so the tower still counts it as flying.
  Entity& falling = scene.MiddleBlockAt(glm::vec3(20.0f, 50.0f, 0.0f));
  falling.Add<BlockCollisionHandler>();
  scene.tower->RegisterNewFlyingBlock(&falling);
  scene.Tap();
  EXPECT_NE(scene.Hanging(), nullptr);
}

TEST(BlockDropController, TapWithNoBlockHangingKeepsTheDroneSweeping) {
  SweepScene scene;
  // The drone leaves the sweep on a real drop; a tap with nothing to drop must not send it off,
  // nor give the tower a last block.
  scene.world().Destroy(*scene.rig.spawner->GetCurrentBlock());
  scene.Tap();
  EXPECT_EQ(scene.rig.drone->currentState, DroneState::MovingBetween2And3);
  EXPECT_FALSE(scene.tower->lastBlock);
}

TEST(BlockDropController, BringsItsOwnSpawnerWhenTheObjectHasNone) {
  World world;
  Entity& object = world.Create("Dropper");
  BlockDropController& dropper = object.Add<BlockDropController>();
  ASSERT_NE(dropper.spawner(), nullptr);
  EXPECT_EQ(dropper.spawner(), object.Get<DroneBlockSpawner>());
}

TEST(BlockDropController, TappedBlocksStackIntoAFinishedTower) {
  // Two planned blocks: a first block and a roof block.
  ConstructionTestScene scene(testing::ConstructionPlan{.blockCount = 2, .expectedPopulation = 20});
  scene.rig.dropper->dropForceMultiplier = 0.0f;  // straight down from under the drone
  scene.Step();
  // Steps until the condition holds, giving up after 2000 frames so that a stuck drone or a lost
  // block fails the test instead of hanging it.
  auto stepUntil = [&](auto done) {
    for (int frames = 0; frames < 2000; ++frames) {
      if (done()) return true;
      scene.Step();
    }
    return false;
  };
  for (size_t block = 0; block < 2; ++block) {
    SCOPED_TRACE(block);
    // Tap as the sweep passes over the middle of the tower.
    ASSERT_TRUE(stepUntil([&] {
      return scene.rig.drone->currentState == DroneState::MovingBetween2And3 && scene.tower->DropEnabled() &&
             std::fabs(scene.rig.Local().x) < 0.05f;
    }));
    InputOf(scene.world()).Press(kOpenGround);
    scene.Step();
    InputOf(scene.world()).Release();
    // The next round must not start before this block is placed, since the tower refuses a drop
    // while one is falling.
    ASSERT_TRUE(stepUntil([&] { return scene.tower->placedBlocks.size() == block + 1; }));
  }
  // The camera rig climbs by a block height per landed block.
  EXPECT_FLOAT_EQ(scene.mover->targetDronePosition.y, DroneRig::kRigPosition.y + 2.0f);
  EXPECT_EQ(scene.manager->missCount, 0);
  // Two blocks give one score, because the first block is not scored.
  ASSERT_EQ(scene.tower->blockQualities.size(), 1u);
  EXPECT_EQ(scene.tower->blockQualities[0], 1.0f);  // pulled into line
  EXPECT_EQ(scene.qualityLabel->text(), "100%");
  EXPECT_EQ(scene.populationLabel->text(), "20");
  // Placed blocks reach the plan: the result window opens half a second later.
  scene.StepSeconds(0.5);
  ASSERT_TRUE(scene.window->isOpen());
  EXPECT_EQ(scene.window->shownRecord()->quality, 100);
  EXPECT_EQ(scene.window->shownRecord()->actualPopulation, 20);
  EXPECT_EQ(scene.window->shownRecord()->blockCount, 2);
}

}  // namespace
}  // namespace sky
