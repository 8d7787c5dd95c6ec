/*
 * Checks how a rigid body moves and how it changes between dynamic, kinematic and static. Tests
 * set velocity, mass or pose through the component and its transform, run fixed steps of 0.02 s,
 * and compare the result with sums done by hand. Many of them depend on order: a velocity is kept
 * on a dynamic body but ignored on a kinematic one, and a transform moved by code is picked up by
 * the next step.
 */
#include "platform/physics/rigid_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "physics_scene.h"
#include "platform/core/log.h"
#include "platform/render/mesh_holder.h"

namespace sky {
namespace {

using test::PhysicsScene;

// Semi-implicit Euler at 0.02 s: after n steps v = n g dt and y = g dt^2 n (n + 1) / 2.
TEST(RigidBody, FallsUnderGravityByTheFixedStepRule) {
  // For 50 steps the rule gives 50 * -9.81 * 0.02 = -9.81 and -9.81 * 0.0004 * 1275 = -5.0031. The
  // continuous formula would give a drop of -4.905, far outside the tolerance, so the table pins
  // the integration rule itself. Mass must make no difference.
  struct Case {
    bool useGravity;
    float mass;
    int steps;
    float velocity;
    float drop;
  };
  const Case cases[] = {
      {true, 1.0f, 50, -9.81f, -5.0031f},
      {true, 10.0f, 50, -9.81f, -5.0031f},
      {true, 1.0f, 10, -1.962f, -0.21582f},
      {false, 1.0f, 50, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    PhysicsScene s;
    Entity& block = s.Block("Block", glm::vec3(0.0f));
    RigidBody& body = *block.Get<RigidBody>();
    body.useGravity = c.useGravity;
    body.mass = c.mass;
    s.FixedSteps(c.steps);
    EXPECT_NEAR(body.velocity().y, c.velocity, 1e-3f) << c.useGravity << " " << c.mass << " " << c.steps;
    EXPECT_NEAR(block.transform().position().y, c.drop, 1e-3f)
        << c.useGravity << " " << c.mass << " " << c.steps;
  }
}

TEST(RigidBody, VelocityChangeIsTheSameWhateverTheMass) {
  for (float mass : {0.1f, 1.0f, 50.0f}) {
    PhysicsScene s;
    Entity& block = s.Block("Block", glm::vec3(0.0f));
    RigidBody& body = *block.Get<RigidBody>();
    body.mass = mass;
    body.useGravity = false;
    // A step runs first so that the changes reach a body already being simulated. The two changes
    // add up and can be read back at once; ten steps then move it 5 * 0.2 = 1 along x and 2 * 0.2
    // = 0.4 along z.
    s.FixedStep();
    body.AddVelocityChange(glm::vec3(5.0f, -1.0f, 0.0f));
    body.AddVelocityChange(glm::vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(body.velocity(), glm::vec3(5.0f, -1.0f, 2.0f)) << mass;
    s.FixedSteps(10);
    EXPECT_NEAR(block.transform().position().x, 1.0f, 1e-5f) << mass;
    EXPECT_NEAR(block.transform().position().z, 0.4f, 1e-5f) << mass;
  }
}

TEST(RigidBody, VelocitySetBeforeItJoinsTheWorldIsKept) {
  PhysicsScene s;
  Entity& o = s.world.Create("Block");
  // The object is inactive when the body is added, so the velocity has to be held until
  // activation. Five steps at speed 3 then give 3 * 0.1 = 0.3.
  o.SetActive(false);
  RigidBody& body = o.Add<RigidBody>();
  body.useGravity = false;
  body.SetVelocity(glm::vec3(0.0f, 0.0f, 3.0f));
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f, 0.0f, 3.0f));
  o.SetActive(true);
  s.FixedSteps(5);
  EXPECT_NEAR(o.transform().position().z, 0.3f, 1e-5f);
  // And it survives a spell of being switched off.
  body.SetEnabled(false);
  body.SetEnabled(true);
  EXPECT_NEAR(body.velocity().z, 3.0f, 1e-5f);
}

TEST(RigidBody, KinematicBodyIsStillAndFollowsItsTransform) {
  PhysicsScene s;
  Entity& block = s.Block("Block", glm::vec3(0.0f, 5.0f, 0.0f));
  RigidBody& body = *block.Get<RigidBody>();
  s.FixedSteps(10);
  body.SetKinematic(true);
  EXPECT_TRUE(body.isKinematic());
  // Ten steps of falling had built up a speed of -1.962, which the switch to kinematic must drop.
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
  body.SetVelocity(glm::vec3(1.0f));  // ignored while kinematic
  body.AddVelocityChange(glm::vec3(1.0f));
  const glm::vec3 held = block.transform().position();
  s.FixedSteps(20);
  EXPECT_EQ(block.transform().position(), held);
  block.transform().SetPosition(glm::vec3(2.0f, 8.0f, 0.0f));
  s.FixedSteps(3);
  EXPECT_EQ(block.transform().position(), glm::vec3(2.0f, 8.0f, 0.0f));
  // Made dynamic again it falls from where its transform is, starting at rest.
  body.SetKinematic(false);
  // A zero here also shows that the two calls made while kinematic were discarded rather than
  // saved for later.
  EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
  s.FixedStep();
  EXPECT_NEAR(block.transform().position().x, 2.0f, 1e-6f);
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.02f, 1e-5f);
}

TEST(RigidBody, ReleasedHangingBlockLeavesFromWhereTheDroneIsNowWithItsThrow) {
  // As a drop does it: a kinematic block with its collider off rides under a moving spawn point,
  // is detached, made dynamic, thrown, and only then gets its collider back.
  PhysicsScene s;
  Entity& spawn = s.world.Create("SpawnPoint");
  Entity& block = s.Block("Block", glm::vec3(0.0f), true, &spawn.transform());
  BoxCollider& collider = *block.Get<BoxCollider>();
  collider.SetEnabled(false);
  s.FixedSteps(5);
  spawn.transform().SetPosition(glm::vec3(3.0f, 10.0f, 0.0f));  // the drone moved during the frame
  block.transform().SetParent(nullptr);
  RigidBody& body = *block.Get<RigidBody>();
  body.SetKinematic(false);
  body.AddVelocityChange(glm::vec3(5.0f, -1.0f, 0.0f));
  collider.SetEnabled(true);
  // Turning the collider on after the throw must not reset the body's velocity.
  EXPECT_EQ(body.velocity(), glm::vec3(5.0f, -1.0f, 0.0f));
  s.FixedStep();
  // One step from the spawn point's new place: x = 3 + 5 * 0.02 = 3.1. Gravity adds 0.1962 to the
  // downward speed of 1 before the move, so y drops by 1.1962 * 0.02 = 0.0239.
  EXPECT_NEAR(block.transform().position().x, 3.1f, 1e-5f);
  EXPECT_NEAR(block.transform().position().y, 10.0f - (1.0f + 0.1962f) * 0.02f, 1e-5f);
}

TEST(RigidBody, DynamicBodyMovedByCodeIsPutThereKeepingItsVelocity) {
  PhysicsScene s;
  Entity& block = s.Block("Block", glm::vec3(0.0f));
  RigidBody& body = *block.Get<RigidBody>();
  body.useGravity = false;
  body.SetVelocity(glm::vec3(1.0f, 0.0f, 0.0f));
  s.FixedSteps(5);
  block.transform().SetPosition(glm::vec3(10.0f, 0.0f, 0.0f));
  s.FixedStep();
  // The next step starts from the new place, 10 + 0.02, and the jump itself is not turned into
  // speed.
  EXPECT_NEAR(block.transform().position().x, 10.02f, 1e-5f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-6f);
}

TEST(RigidBody, AddedToAStaticColliderMakesItFallAndRemovedLeavesItStanding) {
  PhysicsScene s;
  s.Floor();
  Entity& box = s.Box("Box", glm::vec3(0.0f, 3.0f, 0.0f));
  s.FixedSteps(10);
  EXPECT_EQ(box.transform().position().y, 3.0f);
  RigidBody& body = box.Add<RigidBody>();
  // Two means the floor and the box: adding the rigid body must not leave a second body for the
  // same object.
  EXPECT_EQ(s.physics.bodyCount(), 2u);
  s.FixedSteps(20);
  // Twenty steps drop the box by 0.824 to about 2.18, still clear of the floor, so the fall is not
  // cut short by a landing.
  const float fallen = box.transform().position().y;
  EXPECT_LT(fallen, 2.5f);
  body.SetEnabled(false);  // static again, where it is
  s.FixedSteps(20);
  EXPECT_EQ(box.transform().position().y, fallen);
  const Ray down(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0));
  // The ray checks that the collider stayed with the box: its upper face is half a unit above the
  // centre.
  EXPECT_NEAR(s.physics.Raycast(down)->point.y, fallen + 0.5f, 1e-5f);
}

TEST(RigidBody, BodyWithoutColliderFallsThroughEverything) {
  PhysicsScene s;
  s.Floor();
  Entity& o = s.world.Create("Ghost");
  o.transform().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
  o.Add<RigidBody>();
  s.FixedSteps(50);
  // One second of free fall from y = 1 ends near -4, well below the floor.
  EXPECT_LT(o.transform().position().y, -3.0f);
  EXPECT_EQ(s.physics.contactCount(), 0u);
}

TEST(RigidBody, BadSettingsAreReportedAndNeverReachThePhysics) {
  PhysicsScene s;
  LogCapture log;
  Entity& block = s.Block("Block", glm::vec3(0.0f));
  RigidBody& body = *block.Get<RigidBody>();
  body.SetVelocity(glm::vec3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
  EXPECT_TRUE(log.ContainsError("RigidBody of \"Block\" was given a velocity that is not finite; ignored."));
  body.mass = -2.0f;
  s.FixedSteps(10);
  // The bad mass is in place for all ten steps but must be logged once, not once per step.
  EXPECT_EQ(log.Count(LogLevel::Error, "RigidBody of \"Block\" has mass -2.000000; 1 is used."), 1);
  // This is the plain ten-step fall. Had the NaN reached the body, the comparison would fail,
  // since NaN is near no number.
  EXPECT_NEAR(body.velocity().y, -1.962f, 1e-4f);
  block.transform().SetPosition(glm::vec3(std::numeric_limits<float>::infinity(), 0.0f, 0.0f));
  s.FixedSteps(3);
  EXPECT_EQ(
      log.Count(LogLevel::Error, "\"Block\" has a pose that is not finite; its body stays where it was."), 1);
}

TEST(RigidBody, TemplateCopiesGetBodiesOfTheirOwn) {
  PhysicsScene s;
  Entity& original = s.Block("Template", glm::vec3(0.0f, 50.0f, 0.0f));
  original.SetActive(false);
  EXPECT_EQ(s.physics.bodyCount(), 0u);
  // The template is inactive and has no body, yet its copies are active and get theirs at once.
  // Making one copy kinematic must leave the other falling, which would fail if they shared a body
  // or its settings.
  Entity& a = s.world.Copy(original, glm::vec3(0.0f, 10.0f, 0.0f), glm::quat(1, 0, 0, 0));
  Entity& b = s.world.Copy(original, glm::vec3(5.0f, 10.0f, 0.0f), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(s.physics.bodyCount(), 2u);
  a.Get<RigidBody>()->SetKinematic(true);
  s.FixedSteps(10);
  EXPECT_EQ(a.transform().position().y, 10.0f);
  EXPECT_LT(b.transform().position().y, 10.0f);
  EXPECT_EQ(original.transform().position().y, 50.0f);
}

}  // namespace
}  // namespace sky
