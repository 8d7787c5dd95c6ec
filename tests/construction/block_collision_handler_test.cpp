/*
 * Checks how a released block decides, on its first telling contact, whether it has landed on the
 * tower or is lost. Most tests switch physics off for the block and call OnContactBegin and
 * OnContactStay themselves, then read hasLanded, tryDestroy and the tower's lists. A lost block
 * reports its miss to the manager after a delay, so those tests step the scene before counting.
 * The last test lets real physics deliver the contacts.
 */
#include "construction/block_collision_handler.h"

#include <gtest/gtest.h>

#include <string>

#include "construction/construction_test_scene.h"

namespace sky {
namespace {

using testing::ConstructionTestScene;

// A still tower, and released blocks that physics leaves alone, so each test hands the contacts in
// itself.
struct ContactScene : ConstructionTestScene {
  // With the shake at zero the tower stays where it is, so the exact height and offset limits
  // below can be tested.
  ContactScene() {
    tower->shakeFrequency = 0.0f;
    Step();
  }
  // Gravity is off and the collider disabled, so the block neither moves nor touches anything by
  // itself; the contacts it gets are those a test passes in.
  BlockCollisionHandler& Released(glm::vec3 position) {
    Entity& block = MiddleBlockAt(position);
    RigidBody* body = block.Get<RigidBody>();
    body->useGravity = false;
    block.Get<BoxCollider>()->SetEnabled(false);
    return block.Add<BlockCollisionHandler>();
  }
};

// The block is 1.4 and 1.3 off centre, beyond the 1.25 allowed over another block, yet the first
// one lands. Begin and Stay both report the base, and the block must still be placed once. It gets
// no quality entry, since there is no block below to measure against.
TEST(BlockCollisionHandler, FirstBlockLandsWhereverItTouchesTheBase) {
  ContactScene scene;
  BlockCollisionHandler& block = scene.Released(glm::vec3(1.4f, 0.5f, -1.3f));
  block.OnContactBegin(*scene.base);
  block.OnContactStay(*scene.base);
  EXPECT_TRUE(block.hasLanded);
  EXPECT_FALSE(block.tryDestroy);
  EXPECT_EQ(block.entity().tag(), "Tower");
  EXPECT_TRUE(block.entity().Get<RigidBody>()->isKinematic());
  ASSERT_EQ(scene.tower->placedBlocks.size(), 1u);
  EXPECT_EQ(scene.tower->placedBlocks[0].get(), &block.transform());
  EXPECT_EQ(block.transform().parent(), scene.towerRoot);
  EXPECT_TRUE(scene.tower->blockQualities.empty());
}

TEST(BlockCollisionHandler, LandsOnlyHighEnoughAboveAndCloseEnoughToTheLastBlock) {
  struct Case {
    glm::vec3 position;
    bool lands;
  };
  // The last landed block stands at height 2. A block that fell past it and touches the tower lower
  // down (1 below) is lost as surely as one just under it.
  const Case cases[] = {
      {{0.0f, 2.49f, 0.0f}, false},   {{0.0f, 2.5f, 0.0f}, true},  {{0.0f, 1.9f, 0.0f}, false},
      {{0.0f, 1.0f, 0.0f}, false},    {{1.25f, 3.0f, 0.0f}, true}, {{1.26f, 3.0f, 0.0f}, false},
      {{-1.26f, 3.0f, 0.0f}, false},  {{0.0f, 3.0f, 1.25f}, true}, {{0.0f, 3.0f, -1.26f}, false},
      {{-1.25f, 2.5f, -1.25f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.position.x << " " << c.position.y << " " << c.position.z);
    ContactScene scene;
    Transform& last = scene.AddPlacedBlock(glm::vec3(0.0f, 2.0f, 0.0f));
    BlockCollisionHandler& block = scene.Released(c.position);
    // The Ref turns false when the entity is gone, so the outcome can be read without touching a
    // dead block.
    const Ref<Entity> object(&block.entity());
    block.OnContactStay(last.entity());
    EXPECT_EQ(block.hasLanded, c.lands);
    EXPECT_EQ(block.tryDestroy, !c.lands);
    EXPECT_EQ(scene.tower->placedBlocks.size(), c.lands ? 2u : 1u);
    // At the edge of the allowed offset a block still scores 0.1, not zero.
    if (c.lands && c.position.x == 1.25f) {
      EXPECT_NEAR(scene.tower->blockQualities.back(), 0.1f, 1e-6f);
    }
    // One second is the delay before a lost block is counted as a miss; the entity itself goes in
    // the step after that.
    scene.StepSeconds(1.0);
    EXPECT_EQ(scene.manager->missCount, c.lands ? 0 : 1);
    scene.Step();
    EXPECT_EQ(static_cast<bool>(object), c.lands);  // a lost block is gone
  }
}

// The delay is 60 frames: after 59 there is no miss and the block still exists, the 60th counts
// the miss, and one more step removes the block. Begin and Stay both report the floor but start
// one countdown.
TEST(BlockCollisionHandler, FloorTouchIsAMissAfterTheDelayAndTheBlockGoes) {
  ContactScene scene;
  BlockCollisionHandler& block = scene.Released(glm::vec3(8.0f, -9.5f, 0.0f));
  Ref<Entity> object(&block.entity());
  block.OnContactBegin(*scene.floor);
  block.OnContactStay(*scene.floor);
  EXPECT_TRUE(block.tryDestroy);
  EXPECT_FALSE(block.hasLanded);
  scene.Step(59);
  EXPECT_EQ(scene.manager->missCount, 0);
  EXPECT_FALSE(object->destroyed());
  scene.Step();
  EXPECT_EQ(scene.manager->missCount, 1);
  scene.Step();
  EXPECT_FALSE(object);
}

TEST(BlockCollisionHandler, BlockGivenUpCountsAsOneMissWhateverItTouchesNext) {
  ContactScene scene;
  Transform& last = scene.AddPlacedBlock(glm::vec3(0.0f, 2.0f, 0.0f));
  BlockCollisionHandler& block = scene.Released(glm::vec3(0.0f, 2.2f, 0.0f));
  block.OnContactStay(last.entity());  // too low: given up
  ASSERT_TRUE(block.tryDestroy);
  // At height 3 the block is a full unit above the last one and would pass the landing check, so
  // just the earlier decision can keep it out.
  block.transform().SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
  block.OnContactStay(last.entity());  // would land now, but the decision stands
  block.OnContactStay(*scene.floor);
  block.OnContactStay(*scene.floor);
  EXPECT_FALSE(block.hasLanded);
  EXPECT_EQ(scene.tower->placedBlocks.size(), 1u);
  scene.StepSeconds(2.0);
  EXPECT_EQ(scene.manager->missCount, 1);
}

TEST(BlockCollisionHandler, AnythingUnderTheTowerRootIsTheTower) {
  {
    ContactScene scene;
    Transform& last = scene.AddPlacedBlock(glm::vec3(0.0f, 2.0f, 0.0f));
    // The ornament hangs below a placed block, not directly below the root, so the search has to
    // climb through the parents.
    Entity& part = scene.world().Create("Ornament", &last);  // untagged
    BlockCollisionHandler& block = scene.Released(glm::vec3(0.0f, 3.0f, 0.0f));
    block.OnContactStay(part);
    EXPECT_TRUE(block.hasLanded);
  }
  ContactScene scene;
  BlockCollisionHandler& onRoot = scene.Released(glm::vec3(0.0f, 0.5f, 0.0f));
  onRoot.OnContactStay(scene.towerRoot->entity());
  EXPECT_TRUE(onRoot.hasLanded);
}

TEST(BlockCollisionHandler, LandedBlockIgnoresLaterContactsAndOtherObjectsChangeNothing) {
  ContactScene scene;
  Entity& stranger = scene.world().Create("Stranger");
  BlockCollisionHandler& block = scene.Released(glm::vec3(0.0f, 0.5f, 0.0f));
  // An object outside the tower that is not the floor decides nothing, which leaves the block free
  // to land on the next contact.
  block.OnContactStay(stranger);
  EXPECT_FALSE(block.hasLanded);
  EXPECT_FALSE(block.tryDestroy);

  block.OnContactStay(*scene.base);
  ASSERT_TRUE(block.hasLanded);
  block.OnContactStay(*scene.base);
  block.OnContactStay(*scene.floor);
  EXPECT_EQ(scene.tower->placedBlocks.size(), 1u);
  EXPECT_FALSE(block.tryDestroy);
  // Longer than the one-second delay, so a miss wrongly started by the floor contact would have
  // shown up by now.
  scene.StepSeconds(1.5);
  EXPECT_EQ(scene.manager->missCount, 0);
}

TEST(BlockCollisionHandler, FallingBlocksLandOnTheBaseOrAreLostOnTheFloor) {
  ConstructionTestScene scene;
  scene.Step();
  // Unlike Released, this leaves gravity and the collider on, so the blocks fall and collide by
  // themselves.
  auto drop = [&](glm::vec3 position) -> BlockCollisionHandler& {
    Entity& block = scene.MiddleBlockAt(position);
    return block.Add<BlockCollisionHandler>();
  };
  BlockCollisionHandler& first = drop(glm::vec3(0.3f, 3.0f, 0.0f));
  scene.StepSeconds(1.5);
  ASSERT_TRUE(first.hasLanded);
  EXPECT_EQ(first.entity().tag(), "Tower");
  // It freezes where the touch was found: resting on the base, give or take one physics step.
  EXPECT_NEAR(first.transform().position().y, 0.5f, 0.2f);

  BlockCollisionHandler& lost = drop(glm::vec3(12.0f, 3.0f, 0.0f));
  Ref<Entity> lostObject(&lost.entity());
  scene.StepSeconds(2.0);
  EXPECT_TRUE(lost.tryDestroy);
  scene.StepSeconds(1.0);
  EXPECT_FALSE(lostObject);
  EXPECT_EQ(scene.manager->missCount, 1);
  EXPECT_EQ(scene.tower->placedBlocks.size(), 1u);
}

}  // namespace
}  // namespace sky
