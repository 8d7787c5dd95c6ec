#include "platform/core/single_instance.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"

namespace sky {
namespace {

using ::testing::ElementsAre;
using Calls = std::vector<std::string>;

constexpr float kDt = 1.0f / 60.0f;

// A persistent holder of data, as the city's records are kept.
class Holder : public ComponentOf<Holder>, public SingleInstance<Holder> {
 public:
  Holder(Calls& calls, int data) : data(data), calls_(&calls) {}
  void OnCreate() override {
    if (!ClaimInstance(*this, true)) return;
    Record("claimed");
  }
  void OnSetUp() override { Record("Start"); }
  void OnDestroy() override { Record("Destroy"); }
  int data;

 private:
  void Record(const std::string& what) { calls_->push_back("holder " + std::to_string(data) + " " + what); }
  Calls* calls_;
};

// A scene's own single instance, not persistent.
class Window : public ComponentOf<Window>, public SingleInstance<Window> {
 public:
  void OnCreate() override { ClaimInstance(*this, false); }
};

// The variant where a newcomer destroys its own object and still takes the static.
class Controller : public ComponentOf<Controller>, public SingleInstance<Controller> {
 public:
  void OnCreate() override { ClaimInstanceReplacing(*this); }
};

// Sits after Holder on the same object: a newcomer's object does nothing else.
class Companion : public ComponentOf<Companion> {
 public:
  explicit Companion(Calls& calls) : calls_(&calls) {}
  void OnCreate() override { calls_->push_back("companion Create"); }

 private:
  Calls* calls_;
};

Calls Take(Calls& calls) {
  Calls out;
  out.swap(calls);
  return out;
}

int CountNamed(const World& world, const std::string& name) {
  int n = 0;
  for (const auto& o : world.objects())
    if (o->name() == name) ++n;
  return n;
}

// Both scenes hold the persistent holder, so either can be loaded first.
void RegisterScenes(World& world, Calls& calls) {
  world.RegisterScene("Planning", [&calls](World& w) {
    Entity& data = w.Create("Data");
    data.Add<Holder>(calls, 1);
    data.Add<Companion>(calls);
    w.Create("PlanningOnly").Add<Window>();
  });
  world.RegisterScene("Construction", [&calls](World& w) {
    Entity& data = w.Create("Data");
    data.Add<Holder>(calls, 2);
    data.Add<Companion>(calls);
    w.Create("ConstructionOnly").Add<Window>();
  });
}

TEST(SingleInstance, SceneLoadKeepsTheFirstPersistentInstanceAndRemovesTheNewcomer) {
  Calls calls;
  World world;
  RegisterScenes(world, calls);
  world.LoadSceneNow("Planning");
  world.Step(kDt);
  EXPECT_THAT(Take(calls), ElementsAre("holder 1 claimed", "companion Create", "holder 1 Start"));
  Holder* first = Holder::Instance();
  ASSERT_NE(first, nullptr);
  first->data = 42;

  world.LoadScene("Construction");
  world.Step(kDt);
  // The newcomer removed itself in its creation step: it claimed nothing, its companion never woke.
  EXPECT_THAT(Take(calls), ElementsAre("holder 2 Destroy"));
  EXPECT_EQ(Holder::Instance(), first);
  EXPECT_EQ(first->data, 42);
  EXPECT_EQ(CountNamed(world, "Data"), 1);
  EXPECT_EQ(world.FindAll<Holder>().size(), 1u);
  EXPECT_EQ(world.FindByName("PlanningOnly"), nullptr);
  EXPECT_NE(world.FindByName("ConstructionOnly"), nullptr);

  world.LoadScene("Planning");
  world.Step(kDt);
  world.Step(kDt);
  EXPECT_EQ(Holder::Instance(), first);
  EXPECT_EQ(first->data, 42);
  EXPECT_EQ(CountNamed(world, "Data"), 1);
  EXPECT_NE(world.FindByName("PlanningOnly"), nullptr);
  EXPECT_THAT(Take(calls), ElementsAre("holder 1 Destroy"));  // the data 1 here is the newcomer's
}

TEST(SingleInstance, EitherSceneCanBeLoadedFirst) {
  Calls calls;
  World world;
  RegisterScenes(world, calls);
  world.LoadSceneNow("Construction");
  world.LoadSceneNow("Planning");
  ASSERT_NE(Holder::Instance(), nullptr);
  EXPECT_EQ(Holder::Instance()->data, 2);
  EXPECT_EQ(CountNamed(world, "Data"), 1);
}

TEST(SingleInstance, SceneInstanceGoesWithItsSceneAndTheNextScenesOwnTakesOver) {
  Calls calls;
  World world;
  RegisterScenes(world, calls);
  world.LoadSceneNow("Planning");
  Window* planning = Window::Instance();
  ASSERT_NE(planning, nullptr);
  EXPECT_EQ(&planning->entity(), world.FindByName("PlanningOnly"));

  world.LoadSceneNow("Construction");
  ASSERT_NE(Window::Instance(), nullptr);
  EXPECT_EQ(&Window::Instance()->entity(), world.FindByName("ConstructionOnly"));
}

TEST(SingleInstance, DestroyedInstanceReadsAbsentAtOnceAndANewcomerTakesOver) {
  World world;
  Entity& first = world.Create("first");
  first.Add<Window>();
  world.Destroy(first);
  EXPECT_EQ(Window::Instance(), nullptr);

  // Made in the same frame, before the removal: the destroyed one counts as absent.
  Entity& second = world.Create("second");
  Window& window = second.Add<Window>();
  EXPECT_EQ(Window::Instance(), &window);
  world.Step(kDt);
  EXPECT_EQ(Window::Instance(), &window);
  EXPECT_FALSE(second.destroyed());
}

TEST(SingleInstance, EveryWorldStartsClean) {
  {
    World world;
    world.Create("w").Add<Window>();
    EXPECT_NE(Window::Instance(), nullptr);
  }
  EXPECT_EQ(Window::Instance(), nullptr);
  World world;
  Window& window = world.Create("w").Add<Window>();
  EXPECT_EQ(Window::Instance(), &window);
}

TEST(SingleInstance, ReplacingVariantRemovesTheNewcomerAndLeavesItAsTheAbsentInstance) {
  World world;
  Entity& first = world.Create("first");
  Controller& controller = first.Add<Controller>();
  EXPECT_EQ(Controller::Instance(), &controller);

  Entity& second = world.Create("second");
  second.Add<Controller>();
  EXPECT_TRUE(second.destroyed());
  EXPECT_FALSE(first.destroyed());
  EXPECT_EQ(Controller::Instance(), nullptr);
  world.Step(kDt);
  EXPECT_EQ(Controller::Instance(), nullptr);
  EXPECT_EQ(world.objects().size(), 1u);

  // With the stale one gone, the next newcomer becomes the instance and keeps its object.
  Entity& third = world.Create("third");
  Controller& fresh = third.Add<Controller>();
  EXPECT_FALSE(third.destroyed());
  EXPECT_EQ(Controller::Instance(), &fresh);
}

}  // namespace
}  // namespace sky
