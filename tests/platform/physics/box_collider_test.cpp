/*
 * Checks a box collider from three sides: the size and centre it takes from a mesh, the world
 * bounds it reports, and where rays and falling bodies meet it. Each test builds its own
 * PhysicsScene, whose world holds the entities and whose physics answers the raycasts. Edits to
 * size, centre or scale are followed by a fixed step before the next raycast. Misuse is reported
 * through the log, so a LogCapture is set up before the call that should complain.
 */
#include "platform/physics/box_collider.h"

#include <gtest/gtest.h>

#include <memory>

#include "physics_scene.h"
#include "platform/core/log.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_holder.h"

namespace sky {
namespace {

using test::PhysicsScene;

TEST(BoxCollider, FitsToTheMeshOfItsObject) {
  PhysicsScene s;
  Entity& o = s.world.Create("Block");
  o.Add<MeshHolder>(
      std::make_shared<const Mesh>(Mesh::Box(glm::vec3(2.0f, 1.0f, 3.0f), glm::vec3(0.0f, 0.5f, 0.0f))));
  BoxCollider& box = o.Add<BoxCollider>();
  ASSERT_TRUE(box.FitToMesh());
  EXPECT_EQ(box.size, glm::vec3(2.0f, 1.0f, 3.0f));
  EXPECT_EQ(box.center, glm::vec3(0.0f, 0.5f, 0.0f));
}

TEST(BoxCollider, FitToMeshWithoutAMeshIsReportedAndChangesNothing) {
  PhysicsScene s;
  LogCapture log;
  Entity& o = s.world.Create("Bare");
  // The size of 4 is a marker: a failed fit that still wrote to the box would show up below.
  BoxCollider& box = o.Add<BoxCollider>(glm::vec3(4.0f));
  EXPECT_FALSE(box.FitToMesh());
  EXPECT_TRUE(log.ContainsError("BoxCollider of \"Bare\" has no mesh to fit."));
  EXPECT_EQ(box.size, glm::vec3(4.0f));
  o.Add<MeshHolder>();  // a holder with no mesh yet
  EXPECT_FALSE(box.FitToMesh());
}

TEST(BoxCollider, DynamicBoxRestsByItsScaledOffsetShape) {
  // The box sits on the object's own origin (centre 0.5 up), and a parent doubles everything.
  PhysicsScene s;
  s.Floor();
  Entity& parent = s.world.Create("Parent");
  parent.transform().SetLocalScale(glm::vec3(2.0f));
  Entity& o = s.world.Create("Block", &parent.transform());
  o.transform().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
  o.transform().SetParent(nullptr);  // dynamic bodies fly free, keeping their world scale
  o.Add<RigidBody>();
  o.Add<BoxCollider>(glm::vec3(1.0f), glm::vec3(0.0f, 0.5f, 0.0f));
  ASSERT_EQ(o.transform().worldScale(), glm::vec3(2.0f));
  // The steps give the block time to fall and settle. Scale 2 puts the box centre 0.5 * 2 = 1
  // above the origin with a half height of 1, so its bottom lies level with the origin. At rest
  // the origin is at y = 0 and the top at 2.
  s.FixedSteps(100);
  EXPECT_NEAR(o.transform().position().y, 0.0f, 0.02f);
  EXPECT_NEAR(o.Get<BoxCollider>()->worldBounds().Min().y, 0.0f, 0.02f);
  EXPECT_NEAR(o.Get<BoxCollider>()->worldBounds().Max().y, 2.0f, 0.02f);
}

TEST(BoxCollider, SizeAndScaleChangesAreTakenUpAtTheNextStep) {
  PhysicsScene s;
  Entity& o = s.Box("Box", glm::vec3(0.0f));
  const Ray ray(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0));
  EXPECT_NEAR(s.physics.Raycast(ray)->point.y, 0.5f, 1e-5f);
  o.Get<BoxCollider>()->size = glm::vec3(1.0f, 4.0f, 1.0f);
  s.FixedStep();
  // A height of 4 centred on the origin puts the top face at 2.
  EXPECT_NEAR(s.physics.Raycast(ray)->point.y, 2.0f, 1e-5f);
  o.transform().SetLocalScale(glm::vec3(1.0f, 0.5f, 1.0f));
  o.Get<BoxCollider>()->center = glm::vec3(0.0f, 2.0f, 0.0f);
  s.FixedStep();
  EXPECT_NEAR(s.physics.Raycast(ray)->point.y, 2.0f, 1e-5f);  // (2 + 2) * 0.5
}

TEST(BoxCollider, WorldBoundsFollowTheTransform) {
  PhysicsScene s;
  Entity& o = s.world.Create("Box");
  o.transform().SetLocalPosition(glm::vec3(1.0f, 2.0f, 3.0f));
  o.transform().SetLocalScale(glm::vec3(2.0f, 1.0f, 1.0f));
  BoxCollider& box = o.Add<BoxCollider>(glm::vec3(1.0f, 2.0f, 3.0f), glm::vec3(0.5f, 0.0f, 0.0f));
  // Scale stretches the offset as well as the size: centre x is 1 + 0.5 * 2 = 2, and extent x is 1
  // / 2 * 2 = 1. Extents are half sizes, hence 1.5 for the depth of 3.
  const Bounds b = box.worldBounds();
  EXPECT_EQ(b.center, glm::vec3(2.0f, 2.0f, 3.0f));
  EXPECT_EQ(b.extents, glm::vec3(1.0f, 1.0f, 1.5f));
}

TEST(BoxCollider, SecondBoxOnAnObjectIsReportedAndStandsInWhenTheFirstGoesOff) {
  PhysicsScene s;
  LogCapture log;
  Entity& o = s.Box("Box", glm::vec3(0.0f));
  // The two boxes differ in height so that the hit point tells them apart: 0.5 is the top of the
  // first, 3 the top of this one.
  BoxCollider& second = o.Add<BoxCollider>(glm::vec3(1.0f, 6.0f, 1.0f));
  EXPECT_TRUE(log.ContainsError("\"Box\" has more than one BoxCollider; only the first collides."));
  const Ray ray(glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0));
  EXPECT_NEAR(s.physics.Raycast(ray)->point.y, 0.5f, 1e-5f);
  // Get returns the first box here. No fixed step follows before the raycast, so the second box
  // must take over at once.
  o.Get<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(s.physics.Raycast(ray)->collider, &second);
  EXPECT_NEAR(s.physics.Raycast(ray)->point.y, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace sky
