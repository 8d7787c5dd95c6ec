/*
 * Checks what a landed block does to the tower: its quality, its place, the sway, the lives and
 * the camera's climb. Blocks are set down by hand, with no fall to wait for, and pass through
 * AddBlockToTower and then EvaluateBlockPlacement. Other tests cover the sway's motion, the rule
 * for allowing the next drop and the single instance. Table cases build a fresh scene each,
 * because sway, misses and placed blocks carry over from one landing to the next.
 */
#include "construction/tower_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "construction/construction_test_scene.h"
#include "platform/core/log.h"
#include "platform/math/motion.h"
#include "platform/text/culture.h"

namespace sky {
namespace {

using testing::ConstructionPlan;
using testing::ConstructionTestScene;
using testing::kLifeColors;

// A still scene: no sway, so world positions stay where the test puts them.
struct StillTower : ConstructionTestScene {
  StillTower() {
    // At zero frequency the sway's phase stands still, so the root does not turn and exact
    // position checks hold. The amplitude is still worked out and can be tested.
    tower->shakeFrequency = 0.0f;
    Step();
  }
  // A released block (a copy of the middle template), held still by the test.
  Transform& Block(glm::vec3 position) {
    Entity& block = MiddleBlockAt(position);
    // A kinematic body is not moved by gravity or contacts, so the block stays at the height
    // given.
    block.Get<RigidBody>()->SetKinematic(true);
    return block.transform();
  }
  // Joins the block to the tower first and scores it second, and returns it so that a test can see
  // whether it was moved.
  Transform& Land(glm::vec3 position) {
    Transform& block = Block(position);
    tower->AddBlockToTower(block);
    tower->EvaluateBlockPlacement(block);
    return block;
  }
};

TEST(TowerManager, FirstLandedBlockJoinsTheTowerUnscored) {
  StillTower scene;
  // Copied before the landing, which raises this target.
  const glm::vec3 mover = scene.mover->targetCameraPosition;
  Transform& block = scene.Land(glm::vec3(0.7f, 0.5f, 0.2f));
  // There is no block below to measure against, so an offset of 0.7 is neither scored nor
  // corrected.
  EXPECT_TRUE(scene.tower->blockQualities.empty());
  ASSERT_EQ(scene.tower->placedBlocks.size(), 1u);
  EXPECT_EQ(scene.tower->placedBlocks[0].get(), &block);
  EXPECT_EQ(block.parent(), scene.towerRoot);
  EXPECT_EQ(block.position(), glm::vec3(0.7f, 0.5f, 0.2f));
  EXPECT_EQ(scene.particles->playCount(), 0);
  EXPECT_EQ(scene.tower->shakeAmplitude(), 1.0f);
  // The camera climbs by the block's height.
  EXPECT_TRUE(scene.mover->shouldMove);
  EXPECT_FLOAT_EQ(scene.mover->targetCameraPosition.y, mover.y + 1.0f);
  EXPECT_EQ(scene.qualityLabel->text(), "100%");
  EXPECT_EQ(scene.populationLabel->text(), "10") << "one block of ten stands";
}

TEST(TowerManager, QualityFallsWithTheOffsetAlongXFromTheBlockBelow) {
  struct Case {
    float dx;
    float dz;
    float quality;
    bool pulledIn;
  };
  // Up to 0.2 either way the block is pulled to the x of the one below and scores 1. Beyond that
  // the quality is 1 - 0.72 * |dx|: 0.25 gives 0.82 and 1.0 gives 0.28. It stops at 0.1, which
  // 1.25 just reaches and 2.0 would pass. The row with dz 1.0 shows that z costs no quality.
  const Case cases[] = {
      {0.0f, 0.0f, 1.0f, true},    {0.2f, 0.0f, 1.0f, true},   {-0.2f, 0.0f, 1.0f, true},
      {0.25f, 0.0f, 0.82f, false}, {0.5f, 1.0f, 0.64f, false}, {1.0f, 0.0f, 0.28f, false},
      {-1.0f, 0.0f, 0.28f, false}, {1.25f, 0.0f, 0.1f, false}, {2.0f, 0.0f, 0.1f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    StillTower scene;
    scene.Land(glm::vec3(0.0f, 0.5f, 0.0f));
    Transform& block = scene.Land(glm::vec3(c.dx, 1.5f, c.dz));
    ASSERT_EQ(scene.tower->blockQualities.size(), 1u);
    EXPECT_NEAR(scene.tower->blockQualities[0], c.quality, 1e-6f);
    EXPECT_EQ(block.position(), glm::vec3(c.pulledIn ? 0.0f : c.dx, 1.5f, c.dz));
    EXPECT_EQ(scene.particles->playCount(), c.pulledIn ? 1 : 0);
  }
}

TEST(TowerManager, BlockOnARemovedTopJoinsTheTowerUnscoredAndQuietly) {
  StillTower scene;
  Transform& first = scene.Land(glm::vec3(0.0f, 0.5f, 0.0f));
  scene.world().Destroy(first.entity());
  // Without this step the destroyed block would still be there when the next one lands.
  scene.Step();  // gone at the end of the frame
  LogCapture log;
  Transform& block = scene.Land(glm::vec3(0.7f, 1.5f, 0.0f));
  EXPECT_TRUE(scene.tower->blockQualities.empty());
  EXPECT_EQ(block.position(), glm::vec3(0.7f, 1.5f, 0.0f));
  EXPECT_EQ(block.parent(), scene.towerRoot);
  // The entry of the removed block stays in the list, so the count is 2 although one block stands.
  EXPECT_EQ(scene.tower->placedBlocks.size(), 2u);
  EXPECT_EQ(scene.tower->shakeAmplitude(), 1.0f);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(TowerManager, PulledInBlockPlaysTheBurstThereAndGivesALifeBack) {
  StillTower scene;
  scene.manager->OnMiss();
  ASSERT_EQ(scene.LifeColors()[2], testing::kBlack);
  scene.Land(glm::vec3(0.0f, 0.5f, 0.0f));
  LogCapture log;
  scene.Land(glm::vec3(0.15f, 1.5f, 0.3f));
  EXPECT_EQ(scene.particles->playCount(), 1);
  // The burst plays at the corrected place: x has gone from 0.15 to 0, while z keeps its 0.3.
  EXPECT_EQ(scene.particles->transform().position(), glm::vec3(0.0f, 1.5f, 0.3f));
  EXPECT_EQ(scene.manager->missCount, 0);
  EXPECT_EQ(scene.LifeColors()[2], kLifeColors[2]);
  EXPECT_TRUE(log.ContainsInfo("CORRECTEDX"));

  // Just outside the pull: no burst, no life.
  scene.manager->OnMiss();
  // The block below was pulled to x = 0, so the offset here is 0.21, just over the limit of 0.2.
  scene.Land(glm::vec3(0.21f, 2.5f, 0.3f));
  EXPECT_EQ(scene.particles->playCount(), 1);
  EXPECT_EQ(scene.manager->missCount, 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "CORRECTEDX"), 1);
}

TEST(TowerManager, SwayGrowsWithTheOffsetAndSettlesWithAlignedBlocks) {
  struct Case {
    const char* name;
    std::vector<glm::vec2> positions;  // x, z of each block after the first (the first stands at 0, 0)
    std::vector<float> amplitudes;
  };
  // The amplitude starts at 1.0 and grows by 5 times the offset: the pulled-in block keeps only
  // its z of 0.3, giving 1 + 1.5 = 2.5. An aligned block takes off 0.25, down to a floor of 0.2.
  // An offset of 0.05 changes nothing. Two offsets of 0.5 give 3.5 and then stop at the ceiling of
  // 5.0.
  const Case cases[] = {
      {"pulled in with a Z offset", {{0.1f, 0.3f}}, {2.5f}},
      {"aligned blocks", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {0.75f, 0.5f, 0.25f, 0.2f, 0.2f}},
      {"offset at the threshold", {{0.0f, 0.05f}}, {1.0f}},
      {"two offsets of 0.5", {{0.5f, 0.0f}, {1.0f, 0.0f}}, {3.5f, 5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StillTower scene;
    LogCapture log;
    scene.Land(glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(scene.tower->shakeAmplitude(), 1.0f);
    // The first block has no offset to judge, so it logs no amplitude; the later ones do.
    EXPECT_TRUE(log.lines().empty());
    for (size_t i = 0; i < c.positions.size(); ++i) {
      const glm::vec2 p = c.positions[i];
      scene.Land(glm::vec3(p.x, 1.5f + static_cast<float>(i), p.y));
      EXPECT_NEAR(scene.tower->shakeAmplitude(), c.amplitudes[i], 1e-6f) << i;
    }
    EXPECT_TRUE(log.ContainsInfo("Shake Amplitude: " + Culture::FormatFloat(c.amplitudes.back())));
  }
}

TEST(TowerManager, SwayRocksTheTowerAboutTheRootsPivot) {
  ConstructionTestScene scene;
  scene.tower->shakeFrequency = 1.5707964f;  // a quarter turn of the phase per second
  scene.Step();
  Entity& top = scene.world().Create("Top", scene.towerRoot);
  top.transform().SetLocalPosition(glm::vec3(0.0f, 10.0f, 0.0f));
  // With the step above this makes 60 frames, one second, so the phase is a quarter turn and the
  // sine is at its crest. The next 60 bring it back to zero and the last 60 to the opposite crest.
  scene.Step(59);
  // 1 degree about world Z at the crest: the top leans toward -X.
  EXPECT_NEAR(top.transform().position().x, -10.0f * std::sin(1.0f * kDegToRad), 1e-3f);
  scene.Step(60);
  EXPECT_NEAR(top.transform().position().x, 0.0f, 1e-3f);
  scene.Step(60);
  EXPECT_NEAR(top.transform().position().x, 10.0f * std::sin(1.0f * kDegToRad), 1e-3f);
}

TEST(TowerManager, DropIsAllowedOnlyDuringTheSweepOnceTheLastBlockIsResolved) {
  enum class Last { None, Falling, Landed, GivenUp, Destroyed };
  struct Case {
    DroneState state;
    Last last;
    bool enabled;
    bool keepsLink;
  };
  // The sweep is checked before the block: a landed block outside the sweep still keeps its link.
  // During the sweep a landed, given-up or destroyed block frees the drop and the link is gone,
  // while a falling one blocks the drop and stays linked.
  const Case cases[] = {
      {DroneState::MovingTo2, Last::None, false, false},
      {DroneState::MovingTo4, Last::None, false, false},
      {DroneState::ReturningTo1, Last::Landed, false, true},
      {DroneState::MovingBetween2And3, Last::None, true, false},
      {DroneState::MovingBetween2And3, Last::Falling, false, true},
      {DroneState::MovingBetween2And3, Last::Landed, true, false},
      {DroneState::MovingBetween2And3, Last::GivenUp, true, false},
      {DroneState::MovingBetween2And3, Last::Destroyed, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.state) << " " << static_cast<int>(c.last));
    StillTower scene;
    if (c.last != Last::None) {
      Transform& block = scene.Block(glm::vec3(5.0f, 5.0f, 0.0f));
      auto& handler = block.entity().Add<BlockCollisionHandler>();
      handler.hasLanded = c.last == Last::Landed;
      handler.tryDestroy = c.last == Last::GivenUp;
      if (c.last == Last::Destroyed) scene.world().Destroy(block.entity());
      scene.tower->RegisterNewFlyingBlock(&block.entity());
    }
    scene.rig.drone->currentState = c.state;
    // Asked before the link is read, because this call is what lets go of a resolved block.
    EXPECT_EQ(scene.tower->DropEnabled(), c.enabled);
    EXPECT_EQ(static_cast<bool>(scene.tower->lastBlock), c.keepsLink);
  }
}

TEST(TowerManager, SecondTowerManagerRemovesItself) {
  ConstructionTestScene scene;
  scene.Step();
  Entity& second = scene.world().Create("SecondTower");
  second.Add<TowerManager>();
  // The second manager is gone as soon as it is added, with no step in between, and the instance
  // still points to the first.
  EXPECT_TRUE(second.destroyed());
  EXPECT_EQ(TowerManager::Instance(), scene.tower);
}

}  // namespace
}  // namespace sky
