/*
 * Checks how a transform's world pose arises from its local values and its parents, how a world
 * pose is turned back into local values, and how the tree changes under reparenting. Expected
 * values are worked out by hand or read back through the opposite call, then compared with a small
 * tolerance because float rounding grows along a chain. Tests that need turned and scaled
 * ancestors share the Chain fixture; the others build a bare World. The transforms belong to
 * entities of that World, so it must outlive the references to them.
 */
#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/world.h"

namespace sky {
namespace {

constexpr float kTolerance = 1e-4f;

// The axis is normalized because angleAxis expects unit length, which lets callers write {1, 1,
// 0}. A zero axis has no direction and would give NaN.
glm::quat Degrees(float angle, glm::vec3 axis) {
  return glm::angleAxis(glm::radians(angle), glm::normalize(axis));
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Rotations q and -q are the same turn.
void ExpectSameRotation(glm::quat actual, glm::quat expected) {
  // The dot product of unit quaternions is the cosine of half the angle between them. It is flat
  // near 1, so a slack of 1e-5 still admits about half a degree.
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected))), 1.0f, 1e-5f);
}

// A parent that moves, turns and scales uniformly, under a grandparent that does the same.
struct Chain {
  // Members are initialized in declaration order: the world must come first, and each parent
  // before the entity that hangs from it.
  World world;
  Entity& grandparent = world.Create("grandparent");
  Entity& parent = world.Create("parent", &grandparent.transform());
  Entity& child = world.Create("child", &parent.transform());

  Chain() {
    grandparent.transform().SetLocalPosition({0.0f, 5.0f, 0.0f});
    grandparent.transform().SetLocalRotation(Degrees(45.0f, {1, 0, 0}));
    grandparent.transform().SetLocalScale(glm::vec3(0.5f));
    parent.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent.transform().SetLocalRotation(Degrees(90.0f, {0, 1, 0}));
    // The scales cancel, 0.5 * 2 = 1, so the child's world scale is one. They are uniform because
    // an uneven scale above a rotation would shear the child, and a shear has no exact scale
    // vector.
    parent.transform().SetLocalScale(glm::vec3(2.0f));
  }
};

TEST(Transform, WorldPoseFollowsTheChainOfParents) {
  Chain c;
  c.child.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  // Parent: 90 deg about Y turns local +X to world -Z, scale 2; grandparent scale 0.5 and 45 deg about X.
  const glm::vec3 inGrandparent = glm::vec3(10.0f, 0.0f, 0.0f) + glm::vec3(0.0f, 0.0f, -2.0f);
  // In numbers: (10, 0, -2) halves to (5, 0, -1), the 45 degree turn about X makes it (5, 0.707,
  // -0.707), and the lift of 5 ends at (5, 5.707, -0.707).
  const glm::vec3 expected = glm::vec3(0.0f, 5.0f, 0.0f) + Degrees(45.0f, {1, 0, 0}) * (0.5f * inGrandparent);
  ExpectNear(c.child.transform().position(), expected);
  ExpectNear(c.child.transform().worldScale(), glm::vec3(1.0f));
  ExpectSameRotation(c.child.transform().rotation(), Degrees(45.0f, {1, 0, 0}) * Degrees(90.0f, {0, 1, 0}));
}

TEST(Transform, SettingTheWorldPoseUnderAParentReadsItBack) {
  const glm::vec3 positions[] = {{0, 0, 0}, {3, -2, 7}, {-100, 0.5f, 42}};
  const glm::quat rotations[] = {glm::quat(1, 0, 0, 0), Degrees(30, {1, 1, 0}), Degrees(-170, {0, 0, 1})};
  for (const glm::vec3& p : positions) {
    for (const glm::quat& r : rotations) {
      // A new chain for each pair, so no result can lean on the pose set before it.
      Chain c;
      c.child.transform().SetPositionAndRotation(p, r);
      ExpectNear(c.child.transform().position(), p);
      ExpectSameRotation(c.child.transform().rotation(), r);
      // The local values put the object at the same place when read back through the parent.
      ExpectNear(c.parent.transform().TransformPoint(c.child.transform().localPosition()), p);
    }
  }
}

TEST(Transform, TransformPointAndInverseTransformPointAreInverses) {
  Chain c;
  c.child.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  // The uneven scale checks that the inverse divides per axis. No factor may be zero, or the point
  // could not be recovered.
  c.child.transform().SetLocalScale({1.0f, 3.0f, 0.5f});
  const glm::vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {-4, 2.5f, 9}};
  for (const glm::vec3& p : points) {
    const glm::vec3 world = c.child.transform().TransformPoint(p);
    ExpectNear(c.child.transform().InverseTransformPoint(world), p);
  }
  ExpectNear(c.child.transform().TransformPoint({0, 0, 0}), c.child.transform().position());
}

TEST(Transform, TransformPointAppliesScaleThenRotationThenTranslation) {
  World world;
  Transform& t = world.Create("o").transform();
  t.SetLocalPosition({1.0f, 2.0f, 3.0f});
  t.SetLocalRotation(Degrees(90.0f, {0, 0, 1}));  // +X turns to +Y
  t.SetLocalScale({2.0f, 1.0f, 1.0f});
  // (1, 0, 0) scales to (2, 0, 0), turns to (0, 2, 0) and moves to (1, 4, 3). Turning first would
  // take the point off the X axis before the scale and give (1, 3, 3).
  ExpectNear(t.TransformPoint({1.0f, 0.0f, 0.0f}), {1.0f, 4.0f, 3.0f});
  // Directions turn but neither scale nor move.
  ExpectNear(t.TransformDirection({1.0f, 0.0f, 0.0f}), {0.0f, 1.0f, 0.0f});
}

TEST(Transform, ForwardIsLocalPlusZTurnedByTheWorldRotation) {
  struct Case {
    glm::quat rotation;
    glm::vec3 forward, right, up;
  };
  const Case cases[] = {
      {glm::quat(1, 0, 0, 0), {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {Degrees(90, {0, 1, 0}), {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {Degrees(90, {1, 0, 0}), {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {Degrees(180, {0, 1, 0}), {0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& k : cases) {
    World world;
    Entity& parent = world.Create("parent");
    parent.transform().SetLocalScale({3.0f, 0.5f, 2.0f});  // scale never stretches a direction
    Transform& t = world.Create("o", &parent.transform()).transform();
    t.SetRotation(k.rotation);
    ExpectNear(t.forward(), k.forward);
    ExpectNear(t.right(), k.right);
    ExpectNear(t.up(), k.up);
  }
}

TEST(Transform, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
  Chain c;
  Entity& other = c.world.Create("other");
  other.transform().SetLocalPosition({-3.0f, 1.0f, 4.0f});
  other.transform().SetLocalRotation(Degrees(-60.0f, {0, 0, 1}));
  other.transform().SetLocalScale(glm::vec3(4.0f));
  Transform& t = c.child.transform();
  t.SetLocalPosition({1.0f, 2.0f, 3.0f});
  t.SetLocalRotation(Degrees(20.0f, {1, 0, 1}));
  const glm::vec3 position = t.position();
  const glm::quat rotation = t.rotation();
  const glm::vec3 scale = t.worldScale();

  // The moves build on each other: under other, then to the root with null, then under the
  // grandparent. The ancestors' scales are uniform, so the world scale can be kept exactly at each
  // stop.
  for (Transform* newParent :
       {&other.transform(), static_cast<Transform*>(nullptr), &c.grandparent.transform()}) {
    t.SetParent(newParent);
    EXPECT_EQ(t.parent(), newParent);
    ExpectNear(t.position(), position);
    ExpectSameRotation(t.rotation(), rotation);
    ExpectNear(t.worldScale(), scale);
  }

  const glm::vec3 local = t.localPosition();
  // With false the local values stay as they are, so the world pose is free to jump.
  t.SetParent(&other.transform(), false);
  ExpectNear(t.localPosition(), local);
}

TEST(Transform, KeepsChildrenInOrderAndRefusesCycles) {
  World world;
  Transform& root = world.Create("root").transform();
  Transform& a = world.Create("a", &root).transform();
  Transform& b = world.Create("b", &root).transform();
  Transform& a1 = world.Create("a1", &a).transform();
  ASSERT_EQ(root.childCount(), 2u);
  EXPECT_EQ(root.child(0), &a);
  EXPECT_EQ(root.child(1), &b);
  EXPECT_TRUE(a1.IsChildOf(root));
  EXPECT_FALSE(b.IsChildOf(a));

  root.SetParent(&a1);  // would make a loop
  EXPECT_EQ(root.parent(), nullptr);
  // Moving a takes a1 along, so a1 is now two levels below b and IsChildOf must look past the
  // direct parent.
  a.SetParent(&b);
  EXPECT_EQ(root.childCount(), 1u);
  EXPECT_EQ(b.child(0), &a);
  EXPECT_TRUE(a1.IsChildOf(b));
}

}  // namespace
}  // namespace sky
