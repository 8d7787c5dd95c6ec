/*
 * Checks when a Ref reads as present or absent, and how it converts, compares and is copied. Links
 * are taken to entities, components and transforms in a World, and the world is then stepped,
 * loaded with another scene or told to destroy the target. Destruction takes effect at the end of
 * a step, so a link can be read between the two.
 */
#include "platform/core/ref.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace sky {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Part : public ComponentOf<Part> {
 public:
  int value = 0;
};

class Wheel : public ComponentOf<Wheel, Part> {};

TEST(Ref, LinksReadPresentUntilTheEndOfTheFrameOfDestructionThenAbsent) {
  World world;
  Entity& car = world.Create("car");
  Part& part = car.Add<Part>();
  Ref<Entity> toObject(car);
  Ref<Part> toPart(part);
  Ref<Transform> toTransform(car.transform());

  // Only asks for destruction: the object stays whole until the next step ends, so its address can
  // still be compared here.
  world.Destroy(car);
  ASSERT_TRUE(toObject);
  EXPECT_EQ(toObject.get(), &car);
  EXPECT_EQ(toPart.get(), &part);
  EXPECT_EQ(toTransform.get(), &car.transform());

  world.Step(kDt);
  EXPECT_FALSE(toObject);
  EXPECT_FALSE(toPart);
  EXPECT_FALSE(toTransform);
  EXPECT_EQ(toObject.get(), nullptr);
  EXPECT_EQ(toPart.get(), nullptr);
  EXPECT_EQ(toTransform.get(), nullptr);
}

TEST(Ref, LinksToLiveObjectsSurviveFramesAndSceneLoadsOfPersistentObjects) {
  World world;
  world.RegisterScene("Empty", [](World&) {});
  Entity& keeper = world.Create("keeper");
  // Makes keeper outlive the scene load below, which the link depends on.
  world.KeepAcrossScenes(keeper);
  Ref<Part> link(keeper.Add<Part>());
  world.Step(kDt);
  world.LoadSceneNow("Empty");
  world.Step(kDt);
  ASSERT_TRUE(link);
  // Writing through the link and reading through the entity shows that both reach the same
  // component.
  link->value = 3;
  EXPECT_EQ(keeper.Get<Part>()->value, 3);
}

TEST(Ref, NullAndDefaultLinksReadAbsent) {
  Ref<Part> empty;
  Ref<Part> null(nullptr);
  // A typed null pointer must read absent just like a bare nullptr.
  Ref<Part> fromNullPointer(static_cast<Part*>(nullptr));
  EXPECT_FALSE(empty);
  EXPECT_FALSE(null);
  EXPECT_FALSE(fromNullPointer);
  EXPECT_EQ(empty.get(), nullptr);
  // Two absent links are equal.
  EXPECT_TRUE(empty == null);
}

TEST(Ref, DerivedLinkConvertsToBaseAndComparesByTarget) {
  World world;
  Entity& o = world.Create("o");
  Wheel& wheel = o.Add<Wheel>();
  Ref<Wheel> toWheel(wheel);
  Ref<Part> toPart = toWheel;
  EXPECT_EQ(toPart.get(), &wheel);
  EXPECT_TRUE(toPart == Ref<Part>(&wheel));
  EXPECT_TRUE(toPart == static_cast<Part*>(&wheel));
  // Clears this link only; the one it was converted from keeps its target.
  toPart.reset();
  EXPECT_FALSE(toPart);
  EXPECT_TRUE(toWheel);
}

TEST(Ref, LinkCopiedWithATemplateStillNamesTheOriginalTarget) {
  // A component field that links elsewhere keeps its target in copies; it does not follow the copy.
  World world;
  Entity& target = world.Create("target");
  Entity& templ = world.Create("template");
  struct Linker : ComponentOf<Linker> {
    Ref<Entity> link;
  };
  templ.Add<Linker>().link = Ref<Entity>(target);
  Entity& copy = world.Copy(templ);
  EXPECT_EQ(copy.Get<Linker>()->link.get(), &target);
  world.Destroy(target);
  world.Step(kDt);
  // The copied link follows the target's life too: it turns absent rather than keeping a stale
  // address.
  EXPECT_FALSE(copy.Get<Linker>()->link);
}

}  // namespace
}  // namespace sky
