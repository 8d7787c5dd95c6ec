#include "platform/render/mesh_drawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/world.h"
#include "platform/math/motion.h"
#include "platform/render/mesh_holder.h"

namespace sky {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "axis " << i;
}

class MeshDrawerTest : public ::testing::Test {
 protected:
  MeshDrawer& Model(Entity& o, glm::vec3 size, glm::vec3 center) {
    o.Add<MeshHolder>(std::make_shared<const Mesh>(Mesh::Box(size, center)));
    return o.Add<MeshDrawer>();
  }
  World world;
};

TEST_F(MeshDrawerTest, WorldBoundsCarryTheMeshThroughRotatedScaledParents) {
  // Parent at x = 10 turned 90 degrees about Y (+Z toward +X) and stretched 2x along its own X; the
  // child stretched 3x in Y. Local (x, y, z) of the mesh lands at world (10 + z, 3y, -2x).
  Entity& parent = world.Create("Parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalRotation(Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 1, 1});
  Entity& child = world.Create("Child", &parent.transform());
  child.transform().SetLocalScale({1, 3, 1});
  MeshDrawer& drawer = Model(child, {1, 1, 2}, {0, 0.5f, 0});

  const Bounds box = drawer.worldBounds();
  ExpectNear(box.center, {10, 1.5f, 0});
  ExpectNear(box.extents, {1, 1.5f, 1});
}

TEST_F(MeshDrawerTest, WorldBoundsOfATurnedBoxAreTheAxisAlignedBoxAroundIt) {
  Entity& o = world.Create("Cube");
  o.transform().SetPosition({0, 2, 0});
  o.transform().SetRotation(Euler(0, 45, 0));
  MeshDrawer& drawer = Model(o, {1, 1, 1}, {0, 0, 0});
  const float half = std::sqrt(2.0f) * 0.5f;
  ExpectNear(drawer.worldBounds().center, {0, 2, 0});
  ExpectNear(drawer.worldBounds().extents, {half, 0.5f, half});
  // The mesh's own box is untouched by the pose.
  EXPECT_EQ(drawer.mesh()->bounds().extents, glm::vec3(0.5f));
}

TEST_F(MeshDrawerTest, WithoutAMeshTheBoxIsAPointAtTheObject) {
  Entity& o = world.Create("Empty");
  o.transform().SetPosition({1, 2, 3});
  const MeshDrawer& drawer = o.Add<MeshDrawer>();
  EXPECT_EQ(drawer.worldBounds(), Bounds(glm::vec3(1, 2, 3), glm::vec3(0)));
}

TEST_F(MeshDrawerTest, EachCopyOwnsItsColour) {
  Entity& original = world.Create("Template");
  Model(original, {1, 1, 1}, {0, 0, 0}).SetColor({1, 0, 0, 1});
  Entity& copy = world.Copy(original);
  copy.Get<MeshDrawer>()->SetColor({0, 0, 1, 1});
  EXPECT_EQ(original.Get<MeshDrawer>()->color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(copy.Get<MeshDrawer>()->color(), glm::vec4(0, 0, 1, 1));
  // The mesh itself is shared.
  EXPECT_EQ(copy.Get<MeshDrawer>()->mesh(), original.Get<MeshDrawer>()->mesh());
}

}  // namespace
}  // namespace sky
