/*
 * Builds small entity trees in a World and checks how components are found, how active state
 * passes down the tree, and what an entity keeps of its own. The component types declared first
 * form two families, one under Marker and one under Part, so that searches by base and by derived
 * type can give different answers. Components are found in the order they were added, and trees
 * are walked in the order their children were created.
 */
#include "platform/core/entity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace sky {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The label tells which of several markers a search returned.
class Marker : public ComponentOf<Marker> {
 public:
  explicit Marker(std::string label = "") : label(std::move(label)) {}
  std::string label;
};

// Names Marker as its base, so a search for Marker finds it too, while a plain Marker is not found
// as a SpecialMarker.
class SpecialMarker : public ComponentOf<SpecialMarker, Marker> {
 public:
  using ComponentOf<SpecialMarker, Marker>::ComponentOf;
};

// A plain base that is not declared through ComponentOf, and a type derived from a component
// without declaring itself.
class Part : public Component {};
// Names Part as its base although Part never declared itself, and a search for Part has to work
// all the same.
class Wheel : public ComponentOf<Wheel, Part> {};
class SpareWheel : public Wheel {};

// Adds a companion component from its own creation step, as a lazily wired behaviour does.
class Builder : public ComponentOf<Builder> {
 public:
  // This runs inside Add<Builder>(), so the entity's component list grows while that call is still
  // under way.
  void OnCreate() override { entity().Add<Marker>("added in creation"); }
};

std::vector<std::string> Labels(const std::vector<Marker*>& markers) {
  std::vector<std::string> out;
  for (const Marker* m : markers) out.push_back(m->label);
  return out;
}

TEST(Entity, GetFindsTheFirstComponentOfATypeOrADerivedType) {
  World world;
  Entity& o = world.Create("o");
  EXPECT_EQ(o.Get<Marker>(), nullptr);
  SpecialMarker& special = o.Add<SpecialMarker>("special");
  o.Add<Marker>("plain");
  // The order of adding decides, not the closeness of the type: the derived marker was added first
  // and wins over the exact match.
  EXPECT_EQ(o.Get<Marker>(), &special);
  EXPECT_EQ(o.Get<SpecialMarker>(), &special);
  EXPECT_EQ(o.components().size(), 2u);
}

TEST(Entity, GetFindsByEveryClassAComponentIsOf) {
  World world;
  Entity& o = world.Create("o");
  Marker& marker = o.Add<Marker>("plain");
  // Added before the plain Wheel, so it is the first match for Part, for Wheel and for its own
  // undeclared type.
  SpareWheel& spare = o.Add<SpareWheel>();
  Wheel& wheel = o.Add<Wheel>();
  EXPECT_EQ(o.Get<Part>(), &spare);
  EXPECT_EQ(o.Get<Wheel>(), &spare);
  EXPECT_EQ(o.Get<SpareWheel>(), &spare);
  EXPECT_EQ(o.Get<SpecialMarker>(), nullptr);
  // A const type finds the same component as the plain one.
  EXPECT_EQ(o.Get<const Marker>(), &marker);
  EXPECT_EQ(o.GetAllInChildren<Wheel>(), (std::vector<Wheel*>{&spare, &wheel}));
  EXPECT_EQ(o.GetAllInChildren<Component>().size(), 3u);
}

TEST(Entity, GetInChildrenLooksAtItselfFirstThenDepthFirstSkippingInactiveDescendants) {
  World world;
  Entity& root = world.Create("root");
  Entity& off = world.Create("off", &root.transform());
  off.Add<Marker>("off");
  off.SetActive(false);
  Entity& a = world.Create("a", &root.transform());
  Entity& a1 = world.Create("a1", &a.transform());
  a1.Add<Marker>("a1");
  Entity& b = world.Create("b", &root.transform());
  b.Add<Marker>("b");

  // "off" is the first child but is inactive, and "a" has no marker, so the walk goes down to "a1"
  // before it reaches "b".
  EXPECT_EQ(root.GetInChildren<Marker>()->label, "a1");
  // Passing true lets inactive descendants count, and then the first child wins.
  EXPECT_EQ(root.GetInChildren<Marker>(true)->label, "off");
  EXPECT_THAT(Labels(root.GetAllInChildren<Marker>()), ElementsAre("a1", "b"));
  EXPECT_THAT(Labels(root.GetAllInChildren<Marker>(true)), ElementsAre("off", "a1", "b"));

  root.Add<Marker>("root");
  EXPECT_EQ(root.GetInChildren<Marker>()->label, "root");
  // The entity the search starts from is looked at even though it is inactive itself.
  EXPECT_THAT(Labels(off.GetAllInChildren<Marker>()), ElementsAre("off"));
}

TEST(Entity, ActiveInHierarchyFollowsEveryAncestor) {
  World world;
  Entity& root = world.Create("root");
  Entity& mid = world.Create("mid", &root.transform());
  Entity& leaf = world.Create("leaf", &mid.transform());

  root.SetActive(false);
  EXPECT_FALSE(leaf.activeInTree());
  EXPECT_TRUE(leaf.active());
  // Now "mid" is off in its own right, so turning the root back on does not make the leaf active.
  mid.SetActive(false);
  root.SetActive(true);
  EXPECT_FALSE(leaf.activeInTree());
  mid.SetActive(true);
  EXPECT_TRUE(leaf.activeInTree());

  // Moving under an inactive parent deactivates; moving out activates again.
  Entity& shelf = world.Create("shelf");
  shelf.SetActive(false);
  mid.transform().SetParent(&shelf.transform());
  EXPECT_FALSE(leaf.activeInTree());
  mid.transform().SetParent(nullptr);
  EXPECT_TRUE(leaf.activeInTree());
}

TEST(Entity, ComponentAddedInACreationStepIsCreatedToo) {
  World world;
  Entity& o = world.Create("o");
  o.Add<Builder>();
  // Builder sits at index 0 and the marker it added at index 1, without a world step in between.
  ASSERT_EQ(o.components().size(), 2u);
  EXPECT_TRUE(o.components()[1]->isRunning());
}

TEST(Entity, PersistenceBelongsToTheRoot) {
  World world;
  Entity& root = world.Create("root");
  Entity& child = world.Create("child", &root.transform());
  EXPECT_FALSE(child.persistent());
  // Asking for the child marks its root, and the child then reads the root's answer.
  world.KeepAcrossScenes(child);
  EXPECT_TRUE(root.persistent());
  EXPECT_TRUE(child.persistent());
}

TEST(Entity, TagsAndLayersAreKeptAsGiven) {
  World world;
  Entity& o = world.Create("o");
  EXPECT_EQ(o.tag(), "");
  EXPECT_EQ(o.layer(), 0);
  o.SetTag("Floor");
  o.SetLayer(4);
  EXPECT_TRUE(o.HasTag("Floor"));
  EXPECT_FALSE(o.HasTag("Tower"));
  EXPECT_EQ(o.layer(), 4);
  o.SetName("renamed");
  EXPECT_EQ(world.FindByName("renamed"), &o);
  EXPECT_THAT(Labels(o.GetAllInChildren<Marker>()), IsEmpty());
}

}  // namespace
}  // namespace sky
