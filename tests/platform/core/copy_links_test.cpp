#include "platform/core/copy_links.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace sky {
namespace {

class Part : public ComponentOf<Part> {};
class Other : public ComponentOf<Other> {};

// Links into its own tree and one to the outside; it re-points the inner ones in copies.
class Linker : public ComponentOf<Linker> {
 public:
  Ref<Entity> child;
  Ref<Transform> childTransform;
  Ref<Part> part;
  Ref<Entity> outside;
  Entity* childSeenAtCreation = nullptr;

  void RemapLinks(const CopyLinks& links) override {
    links.Remap(child);
    links.Remap(childTransform);
    links.Remap(part);
    links.Remap(outside);
  }
  void OnCreate() override { childSeenAtCreation = child.get(); }
};

TEST(CopyLinks, CopyRepointsLinksIntoItsTreeAndKeepsLinksOutside) {
  World world;
  Entity& outside = world.Create("outside");
  Entity& templ = world.Create("template");
  Entity& child = world.Create("child", &templ.transform());
  Entity& grandchild = world.Create("grandchild", &child.transform());
  grandchild.Add<Other>();
  Part& part = grandchild.Add<Part>();  // second component: found by its index in the copy
  Linker& linker = templ.Add<Linker>();
  linker.child = Ref<Entity>(child);
  linker.childTransform = Ref<Transform>(&child.transform());
  linker.part = Ref<Part>(part);
  linker.outside = Ref<Entity>(outside);
  templ.SetActive(false);

  Entity& copy = world.Copy(templ);
  const Linker& copied = *copy.Get<Linker>();
  ASSERT_EQ(copy.transform().childCount(), 1u);
  Entity* copiedChild = &copy.transform().child(0)->entity();
  EXPECT_EQ(copied.child.get(), copiedChild);
  EXPECT_EQ(copied.childTransform.get(), &copiedChild->transform());
  ASSERT_NE(copied.part.get(), nullptr);
  EXPECT_NE(copied.part.get(), &part);
  EXPECT_TRUE(copied.part->transform().IsChildOf(copy.transform()));
  EXPECT_EQ(copied.outside.get(), &outside);
  // The links are right before the copy's creation step.
  EXPECT_EQ(copied.childSeenAtCreation, copiedChild);
  // The template keeps its own links.
  EXPECT_EQ(linker.child.get(), &child);
  EXPECT_EQ(linker.part.get(), &part);
}

TEST(CopyLinks, CopyOfASubtreeLeavesLinksAboveItAlone) {
  World world;
  Entity& root = world.Create("root");
  Entity& sub = world.Create("sub", &root.transform());
  Linker& linker = sub.Add<Linker>();
  linker.child = Ref<Entity>(root);  // the template's parent is not part of the copy
  Entity& copy = world.Copy(sub);
  EXPECT_EQ(copy.Get<Linker>()->child.get(), &root);
}

}  // namespace
}  // namespace sky
