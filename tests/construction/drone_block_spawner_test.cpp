/*
 * Tests how the spawner picks and hangs the next block of a building, and how the construction
 * ends when a drone goes too long without one. Most cases call SpawnNewBlock directly on a bare
 * world and read the result through currentBlock, which only looks, or GetCurrentBlock, which also
 * empties the slot. A successful hang advances currentStage by one, while a failed one leaves it
 * alone. The last two tests run a whole construction scene at 60 frames per second, because the
 * block timer needs the manager and the drone around it.
 */
#include "construction/drone_block_spawner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "construction/construction_test_parts.h"
#include "construction/construction_test_scene.h"
#include "platform/math/motion.h"

namespace sky {
namespace {

using testing::ConstructionTestScene;
using testing::MakeBlockTemplate;
using testing::MakeLibrary;

// The members initialise in declaration order and the later ones are created inside world, so
// world must stay first. The pointer and references stay usable only as long as this struct lives.
struct SpawnerWorld {
  World world;
  BuildingTypeLibrary* library = &MakeLibrary(world);
  Entity& point = world.Create("SpawnPoint");
  DroneBlockSpawner& spawner = world.Create("Spawner").Add<DroneBlockSpawner>();
  SpawnerWorld() { spawner.spawnPoint = Ref<Transform>(&point.transform()); }

  // The name of each block hung by `calls` calls ("" when none hung), releasing each one.
  std::vector<std::string> Hang(int calls) {
    std::vector<std::string> names;
    for (int i = 0; i < calls; ++i) {
      spawner.SpawnNewBlock();
      // Taking the block empties the spawner's slot, so the Destroy below does not leave the
      // spawner holding a dead block.
      Entity* block = spawner.GetCurrentBlock();
      names.push_back(block ? block->name() : "");
      if (block) world.Destroy(*block);
    }
    return names;
  }
};

TEST(DroneBlockSpawner, HangsFirstThenMiddlesThenRoofAndThenNothing) {
  {
    SpawnerWorld s;
    s.spawner.middleBlockCount = 8;
    std::vector<std::string> expected{"First"};
    for (int i = 0; i < 8; ++i) expected.push_back("Middle");
    // One first block, eight middles and one roof make ten stages. The eleventh call hangs nothing
    // and the stage stays at 10.
    expected.push_back("Roof");
    expected.push_back("");
    EXPECT_EQ(s.Hang(11), expected);
    EXPECT_EQ(s.spawner.currentStage, 10);
  }
  SpawnerWorld one;
  // With no middles the roof follows the first block directly, so the third call already comes
  // back empty.
  one.spawner.middleBlockCount = 0;
  EXPECT_EQ(one.Hang(3), (std::vector<std::string>{"First", "Roof", ""}));
}

TEST(DroneBlockSpawner, HangingBlockRidesTheSpawnPointCentredStillAndUntouchable) {
  World world;
  Entity& catalogue = world.Create("Catalogue");
  BuildingTypeLibrary& library = catalogue.Add<BuildingTypeLibrary>();
  // The last argument puts the centre of the mesh away from the block's own origin. With a centre
  // at the origin, a spawner that ignored the offset would pass as well.
  Entity& templ = MakeBlockTemplate(world, "Offset", &catalogue.transform(), glm::vec3(2.0f, 1.0f, 2.0f),
                                    glm::vec3(0.0f, 0.5f, 0.25f));
  library.firstBlocks.push_back(Ref<Entity>(&templ));
  Entity& point = world.Create("SpawnPoint");
  point.transform().SetPosition(glm::vec3(3.0f, 8.0f, 1.0f));
  // A quarter turn makes local and world axes differ, so an offset applied in the wrong space
  // would move the mesh centre off the spawn point.
  point.transform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
  DroneBlockSpawner& spawner = world.Create("Spawner").Add<DroneBlockSpawner>();
  spawner.spawnPoint = Ref<Transform>(&point.transform());

  spawner.SpawnNewBlock();
  Entity* block = spawner.currentBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->transform().parent(), &point.transform());
  // The local position is the mesh centre negated, which brings that centre onto the spawn point:
  // 0.5 - 0.5 = 0 in y and 0.25 - 0.25 = 0 in z.
  EXPECT_NEAR(glm::distance(block->transform().localPosition(), glm::vec3(0.0f, -0.5f, -0.25f)), 0.0f, 1e-6f);
  const glm::vec3 meshCentre = block->transform().TransformPoint(glm::vec3(0.0f, 0.5f, 0.25f));
  EXPECT_NEAR(glm::distance(meshCentre, glm::vec3(3.0f, 8.0f, 1.0f)), 0.0f, 1e-5f);
  // The dot product of two unit quaternions is 1 when they are the same rotation with the same
  // sign.
  EXPECT_NEAR(glm::dot(block->transform().rotation(), point.transform().rotation()), 1.0f, 1e-5f);
  EXPECT_TRUE(block->Get<RigidBody>()->isKinematic());
  EXPECT_FALSE(block->Get<BoxCollider>()->enabled());
  // The hanging block does not fall.
  testing::StepFrames(world, 30);
  EXPECT_NEAR(glm::distance(block->transform().TransformPoint(glm::vec3(0.0f, 0.5f, 0.25f)),
                            glm::vec3(3.0f, 8.0f, 1.0f)),
              0.0f, 1e-5f);
}

TEST(DroneBlockSpawner, MissingTemplateSpawnPointOrCatalogueHangsNothing) {
  {
    SpawnerWorld s;
    s.library->middleBlocks.clear();
    s.spawner.middleBlockCount = 2;
    EXPECT_EQ(s.Hang(3), (std::vector<std::string>{"First", "", ""}));
    // Only the first block advanced the stage. Both failed calls stayed on the missing middle
    // instead of skipping ahead to the roof.
    EXPECT_EQ(s.spawner.currentStage, 1);
  }
  {
    SpawnerWorld noPoint;
    noPoint.spawner.spawnPoint.reset();
    EXPECT_EQ(noPoint.Hang(1), (std::vector<std::string>{""}));
    EXPECT_EQ(noPoint.spawner.currentStage, 0);
  }
  // This world never gets a building library, so the spawner has a spawn point but no templates to
  // choose from.
  World world;
  Entity& point = world.Create("SpawnPoint");
  DroneBlockSpawner& alone = world.Create("Spawner").Add<DroneBlockSpawner>();
  alone.spawnPoint = Ref<Transform>(&point.transform());
  alone.SpawnNewBlock();
  EXPECT_EQ(alone.currentBlock(), nullptr);
  EXPECT_EQ(alone.currentStage, 0);
}

TEST(DroneBlockSpawner, GetCurrentBlockHandsTheBlockOverOnce) {
  SpawnerWorld s;
  s.spawner.SpawnNewBlock();
  Entity* block = s.spawner.currentBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(s.spawner.GetCurrentBlock(), block);
  EXPECT_EQ(s.spawner.GetCurrentBlock(), nullptr);
  EXPECT_EQ(s.spawner.currentBlock(), nullptr);
}

TEST(DroneBlockSpawner, StartNewBuildingMovesToTheNextTypeFromItsFirstBlock) {
  SpawnerWorld s;
  // Starting at 2 tells a step to the next type, 3, from a reset to some fixed index.
  s.spawner.currentBuildingIndex = 2;
  s.Hang(3);
  s.spawner.StartNewBuilding();
  EXPECT_EQ(s.spawner.currentBuildingIndex, 3);
  EXPECT_EQ(s.spawner.currentStage, 0);
}

TEST(DroneBlockSpawner, DroneWithoutABlockForOneAndAHalfSecondsEndsTheConstruction) {
  ConstructionTestScene scene;
  scene.Step();
  ASSERT_NE(scene.rig.spawner->currentBlock(), nullptr);
  scene.rig.drone->SetEnabled(false);  // no return to point 1, so nothing hangs again
  scene.world().Destroy(*scene.rig.spawner->GetCurrentBlock());
  scene.Step(87);  // 1.45 s
  EXPECT_FALSE(scene.manager->done);
  EXPECT_LT(scene.rig.spawner->blockSpawnTimer(), 1.5f);
  scene.Step(4);  // 1.52 s
  EXPECT_TRUE(scene.manager->done);
  // The timer is not reset: a finishing run starts in every frame until a block hangs.
  const int pending = scene.manager->PendingRoutines();
  scene.Step(3);
  EXPECT_EQ(scene.manager->PendingRoutines(), pending + 3);

  // The drone is disabled and cannot fetch a block, so the test hangs one by hand. The timer
  // returns to zero in the step that follows.
  scene.rig.spawner->SpawnNewBlock();
  scene.Step();
  EXPECT_EQ(scene.rig.spawner->blockSpawnTimer(), 0.0f);
}

TEST(DroneBlockSpawner, LongFlightToPoint4EndsTheConstructionWithBlocksStillToCome) {
  ConstructionTestScene scene;
  scene.Step();
  // Released at point 2: 9 units to point 4 at 5 units per second take 1.8 s.
  scene.rig.PlaceInSweep(testing::DroneRig::kPoint2, true);
  if (Entity* block = scene.rig.spawner->GetCurrentBlock()) scene.world().Destroy(*block);
  scene.rig.drone->OnBlockDropped();
  // 1.55 s falls between the 1.5 s limit and the 1.8 s flight, so the construction is done while
  // the drone is still on its way to point 4.
  scene.StepSeconds(1.55);
  EXPECT_EQ(scene.rig.drone->currentState, DroneState::MovingTo4);
  EXPECT_TRUE(scene.manager->done);
}

}  // namespace
}  // namespace sky
