/*
 * Pins down the order in which World runs component steps, system hooks, routines, removals and
 * scene switches, along with its copying of object trees and its handling of time. Probes and
 * OrderSystem append to one shared list of strings, and a test compares that list with the exact
 * sequence it expects. Take empties the list between phases, so an expectation covers just what
 * happened since the last one. Hooks on a probe let a test destroy, create, enable or load from
 * inside a running step, where ordering matters most.
 */
#include "platform/core/world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace sky {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Calls = std::vector<std::string>;

constexpr float kDt = 1.0f / 60.0f;

// Records every engine step as "label.Step"; hooks let a test act inside a step.
class Probe : public ComponentOf<Probe> {
 public:
  // The label is taken by value and moved in. The list is kept as a pointer, so copies of a probe
  // made by World::Copy record into the same list under the same label.
  Probe(Calls& calls, std::string label) : calls_(&calls), label_(std::move(label)) {}

  // Outside a scene build Add runs the creation step at once on an active object, before a caller
  // can set this hook. It takes effect where creation comes later: in a scene builder, or on a
  // copy of a template that carries it.
  std::function<void(Probe&)> onCreate;
  std::function<void(Probe&)> onStart;
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onDestroy;

  void OnCreate() override { Step("Create", onCreate); }
  void OnStartRunning() override { Record("Enable"); }
  void OnStopRunning() override { Record("Disable"); }
  void OnSetUp() override { Step("Start", onStart); }
  void OnFrame() override { Step("Update", onUpdate); }
  void OnDestroy() override { Step("Destroy", onDestroy); }

  void Record(const std::string& what) { calls_->push_back(label_ + "." + what); }

 private:
  void Step(const char* what, const std::function<void(Probe&)>& hook) {
    // Recorded before the hook runs, so whatever the hook causes is listed after the step that
    // caused it, as in "a.Update", "n.Create".
    Record(what);
    if (hook) hook(*this);
  }

  // Not owned. Tests declare the list before the World, so it is destroyed after the probes that
  // write to it.
  Calls* calls_;
  std::string label_;
};

// Plain settings, as a template's component carries them.
class Settings : public ComponentOf<Settings> {
 public:
  int count = 0;
  std::vector<int> values;
};

class FixedStepCounter : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  void OnFixedStep(float dt) override {
    ++steps;
    lastDt = dt;
  }
  int steps = 0;
  float lastDt = 0.0f;
};

// Records the system hooks into the same list as the probes.
class OrderSystem : public WorldSystem {
 public:
  using WorldSystem::WorldSystem;
  void OnFrameBegin() override { calls->push_back("sys.Begin"); }
  void OnInput() override { calls->push_back("sys.Input"); }
  void OnFixedStep(float) override { calls->push_back("sys.Fixed"); }
  void OnFrameEnd() override { calls->push_back("sys.End"); }
  void OnObjectRemoved(Entity& object) override { calls->push_back("sys.Removed " + object.name()); }
  // Must be set before the first frame or removal, since the hooks use it without a null check.
  Calls* calls = nullptr;
};

// The text is a value parameter, so it is kept in the coroutine's own frame while the wait is
// pending; a reference to the caller's temporary would dangle by then. The list is a pointer and
// must outlive the routine.
Routine RecordAfter(Calls* calls, double seconds, std::string text) {
  co_await WaitSeconds(seconds);
  calls->push_back(std::move(text));
}

// The object's name doubles as the probe's label, so a test can look up with FindByName the same
// word it sees in the list.
Probe& AddProbe(World& world, Calls& calls, const std::string& name, Transform* parent = nullptr) {
  return world.Create(name, parent).Add<Probe>(calls, name);
}

// Hands back what was recorded and leaves the list empty. Tests also call it without using the
// result, to discard the entries of their preparation.
Calls Take(Calls& calls) {
  Calls out;
  out.swap(calls);
  return out;
}

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---------------------------------------------------------------- step order

TEST(World, RunsCreationAndEnableAtOnceAndSetUpBeforeTheFirstPerFrameStep) {
  Calls calls;
  World world;
  AddProbe(world, calls, "a");
  AddProbe(world, calls, "b");
  // Both steps run inside Add, so a is fully enabled before b exists.
  EXPECT_THAT(Take(calls), ElementsAre("a.Create", "a.Enable", "b.Create", "b.Enable"));

  world.Step(kDt);
  // Set-up runs for both probes before either gets a per-frame step, so an update may rely on its
  // neighbours being set up.
  EXPECT_THAT(Take(calls), ElementsAre("a.Start", "b.Start", "a.Update", "b.Update"));
  world.Step(kDt);
  EXPECT_THAT(Take(calls), ElementsAre("a.Update", "b.Update"));
}

TEST(World, StepsOneFrameInTheDesignedOrder) {
  Calls calls;
  World world;
  world.System<OrderSystem>().calls = &calls;
  world.RegisterScene("Next", [&](World& w) { AddProbe(w, calls, "n"); });
  Probe& p = AddProbe(world, calls, "p");
  AddProbe(world, calls, "doomed");
  // Set-up waits for the first Step, so a hook given after Add is still in time. A wait of zero
  // seconds does not run on the spot: the routine's line comes after the per-frame steps of the
  // same frame.
  p.onStart = [&](Probe& self) { self.StartRoutine(RecordAfter(&calls, 0.0, "p.Routine")); };
  p.onUpdate = [&](Probe& self) {
    // p was made first, so doomed is destroyed before its turn and has no "doomed.Update". Its
    // Disable comes at once, its Destroy after the routines.
    self.world().Destroy(*self.world().FindByName("doomed"));
    self.world().LoadScene("Next");
  };
  Take(calls);

  // One frame of exactly one fixed step.
  world.Step(0.02f);
  // The object destroyed by hand is removed before the scene switch begins, the old scene is gone
  // before the new one is created, and the frame-end hook sees the new scene. There is no
  // "n.Start", because set-up for this frame is already over.
  EXPECT_THAT(Take(calls),
              ElementsAre("sys.Begin", "sys.Input", "p.Start", "doomed.Start", "sys.Fixed", "p.Update",
                          "doomed.Disable", "p.Routine", "doomed.Destroy", "sys.Removed doomed", "p.Disable",
                          "p.Destroy", "sys.Removed p", "n.Create", "n.Enable", "sys.End"));
  EXPECT_EQ(world.sceneName(), "Next");
}

TEST(World, ObjectMadeInAPerFrameStepIsSetUpNextFrameBeforeItsFirstPerFrameStep) {
  Calls calls;
  World world;
  Probe& a = AddProbe(world, calls, "a");
  AddProbe(world, calls, "b");
  a.onUpdate = [&](Probe& self) {
    // The first frame has count 0, so this fires in the second Step and, being tied to one count,
    // adds a single object.
    if (self.world().time().frameCount == 1) AddProbe(self.world(), calls, "n");
  };
  world.Step(kDt);
  Take(calls);

  world.Step(kDt);  // frame 1: n is made during a's per-frame step
  EXPECT_THAT(Take(calls), ElementsAre("a.Update", "n.Create", "n.Enable", "b.Update"));
  world.Step(kDt);
  // n updates last although it was made during a's step: updates follow the order in which the
  // objects were made.
  EXPECT_THAT(Take(calls), ElementsAre("n.Start", "a.Update", "b.Update", "n.Update"));
}

TEST(World, ObjectMadeInASetUpStepIsSetUpBeforeAnyPerFrameStepOfThatFrame) {
  Calls calls;
  World world;
  Probe& a = AddProbe(world, calls, "a");
  AddProbe(world, calls, "b");
  a.onStart = [&](Probe& self) { AddProbe(self.world(), calls, "n"); };
  Take(calls);

  world.Step(kDt);
  // n joins the end of the set-up work, after b, and that work is finished before the first
  // update. Thus n gets its Start and Update in the frame it was made.
  EXPECT_THAT(Take(calls), ElementsAre("a.Start", "n.Create", "n.Enable", "b.Start", "n.Start", "a.Update",
                                       "b.Update", "n.Update"));
}

TEST(World, SceneBuildRunsCreationAndEnableOfAllItsObjectsInSceneOrderBeforeAnySetUp) {
  Calls calls;
  World world;
  // Creation steps wait until the builder returns, which is why "built" comes first and why hooks
  // set in here still apply to creation.
  world.RegisterScene("Scene", [&](World& w) {
    Probe& a = AddProbe(w, calls, "a");
    // The creation step of the first object already sees the last one.
    a.onCreate = [&](Probe& self) { self.Record(self.world().FindByName("c") ? "sees c" : "misses c"); };
    AddProbe(w, calls, "b");
    // c is a's child but was made after b. The expected a, b, c shows that scene order counts, not
    // a walk down the tree, which would give a, c, b.
    AddProbe(w, calls, "c", &a.transform());
    Probe& hidden = AddProbe(w, calls, "hidden");
    // Switched off before the creation steps run, so this probe gets none until SetActive(true)
    // further down.
    hidden.entity().SetActive(false);
    calls.push_back("built");
  });

  world.LoadSceneNow("Scene");
  EXPECT_THAT(Take(calls), ElementsAre("built", "a.Create", "a.sees c", "a.Enable", "b.Create", "b.Enable",
                                       "c.Create", "c.Enable"));
  EXPECT_EQ(world.sceneName(), "Scene");
  world.Step(kDt);
  EXPECT_THAT(Take(calls), ElementsAre("a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update"));

  world.FindByName("hidden")->SetActive(true);
  EXPECT_THAT(Take(calls), ElementsAre("hidden.Create", "hidden.Enable"));
}

// ---------------------------------------------------------------- enable and active

TEST(World, DisablingAComponentStopsItsPerFrameStepAndEnablingResumesItWithoutASecondSetUp) {
  Calls calls;
  World world;
  Probe& a = AddProbe(world, calls, "a");
  world.Step(kDt);
  Take(calls);

  a.SetEnabled(false);
  EXPECT_FALSE(a.isRunning());
  world.Step(kDt);
  world.Step(kDt);
  // The Disable comes from SetEnabled itself, and the two frames after it add nothing.
  EXPECT_THAT(Take(calls), ElementsAre("a.Disable"));

  a.SetEnabled(true);
  world.Step(kDt);
  // No "a.Start" here: set-up happens once in a component's life, however often it is switched off
  // and on.
  EXPECT_THAT(Take(calls), ElementsAre("a.Enable", "a.Update"));
}

TEST(World, PerFrameStepsFollowWhatEarlierStepsOfTheFrameEnableAndDisable) {
  Calls calls;
  World world;
  Probe& a = AddProbe(world, calls, "a");
  Probe& b = AddProbe(world, calls, "b");
  Probe& c = AddProbe(world, calls, "c");
  Probe& d = AddProbe(world, calls, "d");
  world.Step(kDt);
  a.SetEnabled(false);
  c.SetEnabled(false);
  world.Step(kDt);
  Take(calls);

  // b brings back one component made before it and one made after it, and stops the last one:
  // the later comes in this very frame, the earlier in the next; the stopped one misses its step.
  b.onUpdate = [&](Probe&) {
    a.SetEnabled(true);
    c.SetEnabled(true);
    d.SetEnabled(false);
    b.onUpdate = nullptr;
  };
  world.Step(kDt);
  // a's place in the frame had already passed when b enabled it, so its Enable is recorded but its
  // Update is not. c's place was still ahead.
  EXPECT_THAT(Take(calls), ElementsAre("b.Update", "a.Enable", "c.Enable", "d.Disable", "c.Update"));
  world.Step(kDt);
  EXPECT_THAT(Take(calls), ElementsAre("a.Update", "b.Update", "c.Update"));
  d.SetEnabled(true);
  world.Step(kDt);
  // Enabled between frames, d takes part in the next one at its old place, last.
  EXPECT_THAT(Take(calls), ElementsAre("d.Enable", "a.Update", "b.Update", "c.Update", "d.Update"));
}

TEST(World, DeactivatingAnObjectSendsDisableToItsComponentsAndThoseOfItsDescendants) {
  Calls calls;
  World world;
  Probe& parent = AddProbe(world, calls, "parent");
  AddProbe(world, calls, "child", &parent.transform());
  Probe& off = AddProbe(world, calls, "off", &parent.transform());
  // Switched off on its own before the first frame, so it never gets a set-up and is not running
  // when its parent is switched off.
  off.entity().SetActive(false);
  world.Step(kDt);
  Take(calls);

  parent.entity().SetActive(false);
  // off is missing because a component that is not running has nothing to stop. The others are
  // told at once, parent first.
  EXPECT_THAT(Take(calls), ElementsAre("parent.Disable", "child.Disable"));
  world.Step(kDt);
  EXPECT_THAT(Take(calls), IsEmpty());

  // Reactivation wakes the children that are active themselves, not the one switched off.
  parent.entity().SetActive(true);
  world.Step(kDt);
  EXPECT_THAT(Take(calls), ElementsAre("parent.Enable", "child.Enable", "parent.Update", "child.Update"));
  EXPECT_FALSE(off.entity().activeInTree());
}

TEST(World, ComponentDisabledBeforeItsSetUpRunsSetUpWhenEnabledLater) {
  Calls calls;
  World world;
  Probe& a = AddProbe(world, calls, "a");
  // Add has already created and enabled the probe, but set-up would come with the next Step, so
  // this stops it in between.
  a.SetEnabled(false);
  world.Step(kDt);
  world.Step(kDt);
  EXPECT_THAT(Take(calls), ElementsAre("a.Create", "a.Enable", "a.Disable"));

  a.SetEnabled(true);
  world.Step(kDt);
  world.Step(kDt);
  // The set-up missed earlier is still owed. It runs in the first frame after enabling, before the
  // update, and not again in the second.
  EXPECT_THAT(Take(calls), ElementsAre("a.Enable", "a.Start", "a.Update", "a.Update"));
}

TEST(World, ComponentAddedDisabledInASceneRunsCreationButNotEnable) {
  Calls calls;
  World world;
  // Inside a builder the enable step has not run yet, so it can be prevented altogether. On a live
  // object, as in the test above, the probe would already have been enabled.
  world.RegisterScene("Scene", [&](World& w) { AddProbe(w, calls, "a").SetEnabled(false); });
  world.LoadSceneNow("Scene");
  world.Step(kDt);
  EXPECT_THAT(Take(calls), ElementsAre("a.Create"));
}

TEST(World, ComponentOnAnInactiveObjectIsCreatedWhenTheObjectFirstBecomesActive) {
  Calls calls;
  World world;
  Entity& o = world.Create("o");
  o.SetActive(false);
  o.Add<Probe>(calls, "o");
  world.Step(kDt);
  EXPECT_THAT(Take(calls), IsEmpty());

  // The first activation creates and enables; the later one just enables again. Set-up is left to
  // the Step, so the quick off and on does not run it twice.
  o.SetActive(true);
  o.SetActive(false);
  o.SetActive(true);
  world.Step(kDt);
  EXPECT_THAT(Take(calls),
              ElementsAre("o.Create", "o.Enable", "o.Disable", "o.Enable", "o.Start", "o.Update"));
}

TEST(World, SceneBuilderHidingALiveObjectSendsItDisable) {
  Calls calls;
  World world;
  Probe& keeper = AddProbe(world, calls, "keeper");
  // Without this the scene load would destroy the keeper before the builder could find it.
  world.KeepAcrossScenes(keeper.entity());
  // Steps for objects made in a builder are held back, but this object was already running, so
  // hiding it here must still produce its Disable, exactly once.
  world.RegisterScene("Scene", [](World& w) { w.FindByName("keeper")->SetActive(false); });
  world.Step(kDt);
  Take(calls);

  world.LoadSceneNow("Scene");
  world.Step(kDt);
  EXPECT_THAT(Take(calls), ElementsAre("keeper.Disable"));
  EXPECT_FALSE(keeper.isRunning());
}

// ---------------------------------------------------------------- destruction

TEST(World, DestroyedObjectGetsNoFurtherStepsAndItsLinksReadAbsentAfterTheFrame) {
  Calls calls;
  World world;
  Probe& a = AddProbe(world, calls, "a");
  Probe& b = AddProbe(world, calls, "b");
  Ref<Entity> linkB(b.entity());
  Ref<Probe> linkProbeB(b);
  world.Step(kDt);
  Take(calls);

  a.onUpdate = [&](Probe& self) {
    // Destroying marks b at once: it stops running and name lookups skip it. The object itself
    // stays until the end of the frame, so existing links still reach it and b's own Destroy step
    // comes last.
    self.world().Destroy(*self.world().FindByName("b"));
    self.Record(linkB ? "b linked" : "b absent");
    self.Record(self.world().FindByName("b") ? "b found" : "b not found");
  };
  world.Step(kDt);
  EXPECT_THAT(Take(calls), ElementsAre("a.Update", "b.Disable", "a.b linked", "a.b not found", "b.Destroy"));
  // A Ref reads as absent once its object is removed, and so does a Ref to a component on that
  // object.
  EXPECT_FALSE(linkB);
  EXPECT_EQ(linkProbeB.get(), nullptr);
  EXPECT_EQ(world.objects().size(), 1u);
}

TEST(World, ChildrenGoWithTheirParent) {
  Calls calls;
  World world;
  Probe& parent = AddProbe(world, calls, "parent");
  Probe& child = AddProbe(world, calls, "child", &parent.transform());
  Probe& grandchild = AddProbe(world, calls, "grandchild", &child.transform());
  Ref<Probe> linkChild(child);
  Ref<Transform> linkGrandchild(grandchild.transform());
  world.Step(kDt);
  Take(calls);

  world.Destroy(parent.entity());
  // The mark reaches the whole subtree at once, before any frame has run.
  EXPECT_TRUE(grandchild.entity().destroyed());
  world.Step(kDt);
  // There is no Update in the list: objects destroyed between frames are stopped at once and the
  // next frame merely removes them. Both passes go from parent to descendants.
  EXPECT_THAT(Take(calls), ElementsAre("parent.Disable", "child.Disable", "grandchild.Disable",
                                       "parent.Destroy", "child.Destroy", "grandchild.Destroy"));
  EXPECT_FALSE(linkChild);
  EXPECT_FALSE(linkGrandchild);
  EXPECT_TRUE(world.objects().empty());
}

TEST(World, ChildReparentedOutOfADestroyedParentBeforeTheEndOfTheFrameSurvives) {
  Calls calls;
  World world;
  Probe& parent = AddProbe(world, calls, "parent");
  parent.transform().SetPosition({5.0f, 0.0f, 0.0f});
  Probe& child = AddProbe(world, calls, "child", &parent.transform());
  AddProbe(world, calls, "grandchild", &child.transform());
  child.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  Ref<Probe> linkChild(child);
  world.Step(kDt);
  Take(calls);

  world.Destroy(parent.entity());
  // Must come before the next Step, which removes what still hangs below the destroyed parent.
  // Moving out lifts the mark from the child and its subtree.
  child.transform().SetParent(nullptr);
  EXPECT_FALSE(child.entity().destroyed());
  world.Step(kDt);
  world.Step(kDt);

  ASSERT_TRUE(linkChild);
  EXPECT_TRUE(child.isRunning());
  // The child stood at 5 + 1 = 6 on X below the parent, and detaching keeps the world position
  // rather than the local (1, 2, 3).
  ExpectNear(child.transform().position(), {6.0f, 2.0f, 3.0f});
  const Calls seen = Take(calls);
  EXPECT_THAT(seen, ::testing::Contains("parent.Destroy"));
  EXPECT_THAT(seen, ::testing::Not(::testing::Contains("child.Destroy")));
  EXPECT_THAT(seen, ::testing::Not(::testing::Contains("grandchild.Destroy")));
  // Two updates in two frames show that the rescued objects were enabled again in time for the
  // very next frame.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "child.Update"), 2);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "grandchild.Update"), 2);
  EXPECT_EQ(world.objects().size(), 2u);
}

TEST(World, ObjectReparentedUnderADestroyedParentGoesWithIt) {
  Calls calls;
  World world;
  Probe& parent = AddProbe(world, calls, "parent");
  Probe& other = AddProbe(world, calls, "other");
  Ref<Probe> linkOther(other);
  world.Destroy(parent.entity());
  // The reverse of the rescue above: moving below a marked parent takes on its mark immediately.
  other.transform().SetParent(&parent.transform());
  EXPECT_TRUE(other.entity().destroyed());
  world.Step(kDt);
  EXPECT_FALSE(linkOther);
}

TEST(World, ObjectDestroyedInADestroyStepIsRemovedInTheSameFrame) {
  Calls calls;
  World world;
  Probe& a = AddProbe(world, calls, "a");
  AddProbe(world, calls, "b");
  // This runs while the world is already removing objects. The removal has to go on until no
  // marked object is left, or b would linger for another frame.
  a.onDestroy = [](Probe& self) { self.world().Destroy(*self.world().FindByName("b")); };
  world.Destroy(a.entity());
  world.Step(kDt);
  EXPECT_TRUE(world.objects().empty());
  EXPECT_THAT(Take(calls), ::testing::Contains("b.Destroy"));
}

TEST(World, FindsSkipDestroyedAndInactiveObjects) {
  Calls calls;
  World world;
  Probe& a = AddProbe(world, calls, "a");
  Probe& b = AddProbe(world, calls, "b");
  Probe& c = AddProbe(world, calls, "c");
  c.entity().SetActive(false);
  EXPECT_EQ(world.FindFirst<Probe>(), &a);
  // Takes effect on lookups without a Step: b becomes the first match straight away.
  world.Destroy(a.entity());
  EXPECT_EQ(world.FindFirst<Probe>(), &b);
  EXPECT_THAT(world.FindAll<Probe>(), ElementsAre(&b));
  EXPECT_EQ(world.FindByName("a"), nullptr);
  EXPECT_EQ(world.FindByName("c"), &c.entity());  // inactive objects are found by name
}

// ---------------------------------------------------------------- copies

TEST(World, TemplateCopyIsIndependentOfItsTemplate) {
  World world;
  Entity& original = world.Create("Block");
  original.SetTag("Tower");
  original.SetLayer(4);
  Settings& settings = original.Add<Settings>();
  settings.count = 3;
  settings.values = {1, 2};
  Entity& arm = world.Create("Arm", &original.transform());
  arm.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  arm.Add<Settings>().count = 5;
  original.SetActive(false);

  Entity& copy = world.Copy(original);
  ASSERT_NE(&copy, &original);
  EXPECT_EQ(copy.name(), "Block");
  EXPECT_EQ(copy.tag(), "Tower");
  EXPECT_EQ(copy.layer(), 4);
  ASSERT_EQ(copy.transform().childCount(), 1u);
  // Reached through the copy's own child list, since a search by name could return the template's
  // arm, which has the same name.
  Entity& copiedArm = copy.transform().child(0)->entity();
  EXPECT_NE(&copiedArm, &arm);
  EXPECT_EQ(copiedArm.Get<Settings>()->count, 5);
  EXPECT_EQ(copy.Get<Settings>()->values, (std::vector<int>{1, 2}));

  // Changes the copy's values, its list, its child and its pose, so that any state still shared
  // with the template shows up in the checks below.
  copy.Get<Settings>()->count = 9;
  copy.Get<Settings>()->values.push_back(3);
  copiedArm.Get<Settings>()->count = 7;
  copiedArm.transform().SetLocalPosition({5.0f, 5.0f, 5.0f});
  copy.transform().SetLocalScale(glm::vec3(2.0f));
  copy.SetTag("Floor");

  EXPECT_EQ(settings.count, 3);
  EXPECT_EQ(settings.values, (std::vector<int>{1, 2}));
  EXPECT_EQ(arm.Get<Settings>()->count, 5);
  ExpectNear(arm.transform().localPosition(), {0.0f, 1.0f, 0.0f});
  ExpectNear(original.transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(original.tag(), "Tower");
  EXPECT_EQ(original.transform().childCount(), 1u);
}

TEST(World, CopyOfAnInactiveTemplateTreeIsActiveAndItsComponentsWake) {
  Calls calls;
  World world;
  Entity& catalogue = world.Create("Catalogue");
  // With the parent inactive, probes added below it get no creation step, so root.onCreate can
  // still be set afterwards and is carried into the copy.
  catalogue.SetActive(false);
  Probe& root = AddProbe(world, calls, "root", &catalogue.transform());
  root.entity().SetActive(false);
  Probe& child = AddProbe(world, calls, "child", &root.transform());
  Probe& off = AddProbe(world, calls, "off", &root.transform());
  off.entity().SetActive(false);
  Probe& quiet = child.entity().Add<Probe>(calls, "quiet");
  quiet.SetEnabled(false);
  // The tree is complete when the copy's first creation step runs.
  root.onCreate = [](Probe& self) {
    // The hook looks through self, hence at the copy it runs on. "whole" needs both children and
    // the Settings on the child, so a copy woken while half built would record "partial".
    self.Record(self.transform().childCount() == 2 && self.entity().GetInChildren<Settings>() ? "whole"
                                                                                              : "partial");
  };
  child.entity().Add<Settings>();
  world.Step(kDt);
  EXPECT_THAT(Take(calls), IsEmpty());

  Entity& copy = world.Copy(root.entity());
  // Copying switches the root on even though the template's root is off, and without a parent
  // argument the copy stands at the top level instead of under the inactive Catalogue.
  EXPECT_TRUE(copy.active());
  EXPECT_TRUE(copy.activeInTree());
  EXPECT_EQ(copy.transform().parent(), nullptr);
  // quiet is created but not enabled, since the copy keeps the component's disabled state. off
  // gets nothing, because its object is inactive.
  EXPECT_THAT(Take(calls), ElementsAre("root.Create", "root.whole", "root.Enable", "child.Create",
                                       "child.Enable", "quiet.Create"));
  world.Step(kDt);
  EXPECT_THAT(Take(calls), ElementsAre("root.Start", "child.Start", "root.Update", "child.Update"));

  // The switched-off child stays off in the copy, and the template stays asleep.
  EXPECT_FALSE(copy.transform().child(1)->entity().active());
  EXPECT_FALSE(root.entity().active());
  EXPECT_FALSE(root.isRunning());
}

TEST(World, CopyAtAPositionAndRotationUnderAParentHasThatWorldPose) {
  Calls calls;
  World world;
  Entity& parent = world.Create("Parent");
  parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
  parent.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  parent.transform().SetLocalScale(glm::vec3(2.0f));
  Probe& templ = AddProbe(world, calls, "templ");
  // A pose the copy must not inherit: the position passed to Copy replaces it.
  templ.transform().SetLocalPosition({7.0f, 7.0f, 7.0f});
  Entity& tip = world.Create("Tip", &templ.transform());
  tip.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  templ.entity().SetActive(false);
  std::vector<glm::vec3> seenAtCreation;
  // Set after the template's own creation step has run, so the single entry checked below comes
  // from the copy.
  templ.onCreate = [&](Probe& self) { seenAtCreation.push_back(self.transform().position()); };

  const glm::vec3 position{1.0f, 2.0f, 3.0f};
  const glm::quat rotation = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 1, 0)));
  Entity& copy = world.Copy(templ.entity(), position, rotation, &parent.transform());

  EXPECT_EQ(copy.transform().parent(), &parent.transform());
  ExpectNear(copy.transform().position(), position);
  EXPECT_NEAR(std::abs(glm::dot(copy.transform().rotation(), rotation)), 1.0f, 1e-5f);
  // The tip keeps its offset from the copy's root: under the parent's scale of 2 it is 2 units away.
  const glm::vec3 tipPosition = copy.transform().child(0)->position();
  ExpectNear(tipPosition, position + rotation * glm::vec3(0.0f, 2.0f, 0.0f));
  ASSERT_EQ(seenAtCreation.size(), 1u);
  // The pose is in place before the creation step runs, so a component may read its world position
  // there.
  ExpectNear(seenAtCreation[0], position);
}

TEST(World, CopyUnderAParentKeepsTheTemplatesLocalPose) {
  World world;
  Entity& parent = world.Create("Parent");
  parent.transform().SetPosition({0.0f, 10.0f, 0.0f});
  Entity& templ = world.Create("Template");
  templ.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  templ.transform().SetLocalScale({1.0f, 3.0f, 1.0f});

  Entity& copy = world.Copy(templ, &parent.transform());
  // Copy keeps the local values, and the world position follows from the parent: (1, 0, 0) below
  // (0, 10, 0) is (1, 10, 0). SetParent without its second argument keeps the world pose instead.
  ExpectNear(copy.transform().localPosition(), {1.0f, 0.0f, 0.0f});
  ExpectNear(copy.transform().position(), {1.0f, 10.0f, 0.0f});
  ExpectNear(copy.transform().localScale(), {1.0f, 3.0f, 1.0f});
}

TEST(World, CopyUnderTheTemplatesOwnDescendantCopiesTheTreeOnce) {
  World world;
  Entity& templ = world.Create("Template");
  Entity& child = world.Create("Child", &templ.transform());

  // The new parent lies inside the tree being copied. A copy that walked the live child lists
  // would meet its own result under Child and never end; four objects in total show that it
  // stopped after one pass.
  Entity& copy = world.Copy(templ, &child.transform());
  EXPECT_EQ(copy.transform().parent(), &child.transform());
  ASSERT_EQ(copy.transform().childCount(), 1u);
  EXPECT_EQ(copy.transform().child(0)->childCount(), 0u);
  EXPECT_EQ(world.objects().size(), 4u);
}

// ---------------------------------------------------------------- scenes

TEST(World, SceneLoadTakesEffectAtTheEndOfTheFrame) {
  Calls calls;
  World world;
  world.RegisterScene("First", [&](World& w) {
    Probe& a = AddProbe(w, calls, "a");
    AddProbe(w, calls, "b");
    a.onUpdate = [](Probe& self) {
      // Asked for in the second frame, before b's turn. The request is only noted, so b still gets
      // its update and the switch comes after it.
      if (self.world().time().frameCount == 1) self.world().LoadScene("Second");
    };
  });
  world.RegisterScene("Second", [&](World& w) { AddProbe(w, calls, "s"); });
  world.LoadSceneNow("First");
  world.Step(kDt);
  Take(calls);

  world.Step(kDt);
  // The old scene is stopped and destroyed completely before the first object of the new one is
  // created.
  EXPECT_THAT(Take(calls), ElementsAre("a.Update", "b.Update", "a.Disable", "b.Disable", "a.Destroy",
                                       "b.Destroy", "s.Create", "s.Enable"));
  EXPECT_EQ(world.sceneName(), "Second");
  world.Step(kDt);
  EXPECT_THAT(Take(calls), ElementsAre("s.Start", "s.Update"));
}

TEST(World, SceneLoadKeepsPersistentObjectsAndDestroysTheOthers) {
  Calls calls;
  World world;
  world.RegisterScene("First", [&](World& w) {
    Probe& keeper = AddProbe(w, calls, "keeper");
    AddProbe(w, calls, "keeperChild", &keeper.transform());
    // The keeper marks itself in its own creation step, which runs after the builder has attached
    // the child. Persistence covers the whole subtree, as the check on keeperChild confirms.
    keeper.onCreate = [](Probe& self) { self.world().KeepAcrossScenes(self.entity()); };
    AddProbe(w, calls, "scenery");
  });
  world.RegisterScene("Second", [&](World& w) { AddProbe(w, calls, "other"); });
  world.LoadSceneNow("First");
  world.Step(kDt);
  Ref<Entity> scenery(world.FindByName("scenery"));
  Take(calls);

  world.LoadScene("Second");
  world.Step(kDt);
  world.Step(kDt);
  // Two frames in one list. The first ends with scenery's removal and other's creation; the second
  // starts with other's set-up, then updates the older persistent objects first.
  EXPECT_THAT(Take(calls), ElementsAre("keeper.Update", "keeperChild.Update", "scenery.Update",
                                       "scenery.Disable", "scenery.Destroy", "other.Create", "other.Enable",
                                       "other.Start", "keeper.Update", "keeperChild.Update", "other.Update"));
  EXPECT_FALSE(scenery);
  EXPECT_TRUE(world.FindByName("keeper")->persistent());
  EXPECT_TRUE(world.FindByName("keeperChild")->persistent());
}

TEST(World, SceneLoadedAtOnceFromInsideAFrameFinishesThatFrameSafely) {
  Calls calls;
  World world;
  world.RegisterScene("First", [&](World& w) {
    Probe& a = AddProbe(w, calls, "a");
    AddProbe(w, calls, "b");
    // The load destroys the very object whose hook is running. Its removal is put off to the end
    // of the frame, so self stays valid until the hook returns.
    a.onStart = [](Probe& self) { self.world().LoadSceneNow("Second"); };
  });
  world.RegisterScene("Second", [&](World& w) { AddProbe(w, calls, "s"); });
  world.LoadSceneNow("First");
  Take(calls);

  // The load runs inside a's set-up step: b never starts, the new scene starts in the same frame.
  world.Step(kDt);
  EXPECT_THAT(Take(calls), ElementsAre("a.Start", "a.Disable", "b.Disable", "s.Create", "s.Enable", "s.Start",
                                       "s.Update", "a.Destroy", "b.Destroy"));
  EXPECT_EQ(world.objects().size(), 1u);
  EXPECT_EQ(world.sceneName(), "Second");
}

TEST(World, UnknownSceneNameIsOneErrorLineAndNothingElse) {
  Calls calls;
  World world;
  world.RegisterScene("Known", [&](World& w) { AddProbe(w, calls, "a"); });
  world.LoadSceneNow("Known");
  world.Step(kDt);
  Take(calls);

  LogCapture log;
  world.LoadScene("Unknown");
  world.Step(kDt);
  world.LoadSceneNow("Missing");
  world.Step(kDt);
  // Exactly one line for each unknown name: the frames stepped after the requests do not report
  // them again.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.ErrorCount(), 2);
  EXPECT_EQ(log.Count(LogLevel::Error, "Unknown"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Missing"), 1);
  // Both frames ran as usual, so a refused request neither stops nor restarts the current scene.
  EXPECT_THAT(Take(calls), ElementsAre("a.Update", "a.Update"));
  EXPECT_EQ(world.sceneName(), "Known");
  EXPECT_EQ(world.objects().size(), 1u);
}

TEST(World, UnknownSceneNameLeavesAnEarlierRequestInPlace) {
  World world;
  world.RegisterScene("Known", [](World& w) { w.Create("k"); });
  LogCapture log;
  world.LoadScene("Known");
  // The name is checked before the pending request is replaced, so the earlier one is still
  // carried out by the Step.
  world.LoadScene("Unknown");
  world.Step(kDt);
  EXPECT_EQ(world.sceneName(), "Known");
  EXPECT_NE(world.FindByName("k"), nullptr);
  EXPECT_EQ(log.ErrorCount(), 1);
}

// ---------------------------------------------------------------- time

TEST(World, FrameCountIsZeroDuringTheFirstFrameAndTimeAdvancesByTheFrameDuration) {
  Calls calls;
  World world;
  std::vector<int64_t> frames;
  std::vector<double> times;
  Probe& a = AddProbe(world, calls, "a");
  a.onUpdate = [&](Probe& self) {
    frames.push_back(self.world().time().frameCount);
    times.push_back(self.world().time().time);
    EXPECT_FLOAT_EQ(self.world().time().deltaTime, 0.025f);
    EXPECT_FLOAT_EQ(self.world().time().realDeltaTime, 0.05f);
  };
  // The first argument is game time and the second is real time. They differ here so that a mix-up
  // of the two would show.
  for (int i = 0; i < 3; ++i) world.Step(0.025f, 0.05f);
  EXPECT_THAT(frames, ElementsAre(0, 1, 2));
  ASSERT_EQ(times.size(), 3u);
  // 0.025f lies about 4e-10 above 0.025, which fits the bound. Time kept as a float would not be
  // this exact for long.
  EXPECT_NEAR(times[1] - times[0], 0.025, 1e-9);
  EXPECT_NEAR(times[2] - times[1], 0.025, 1e-9);
  EXPECT_NEAR(world.time().realSecondsSinceStart, 0.15, 1e-6);
}

struct FixedStepCase {
  float dt;
  int frames;
  int expectedSteps;
};

TEST(World, FixedStepsOfTwoHundredthsComeFromTheAccumulator) {
  const FixedStepCase cases[] = {
      {1.0f / 60.0f, 60, 50},      // one second at 60 fps
      {1.0f / 60.0f, 6000, 5000},  // no drift over long runs
      {1.0f / 30.0f, 3, 5},
      {0.02f, 10, 10},
      {0.01f, 9, 4},
      {0.0f, 10, 0},
      {0.5f, 1, World::kMaxFixedStepsPerFrame},  // a stall runs slow rather than spiral
  };
  for (const FixedStepCase& c : cases) {
    World world;
    FixedStepCounter& counter = world.System<FixedStepCounter>();
    // Steps are whole multiples of 0.02 s within the summed time: three frames of 1/30 s make 0.1
    // s and 5 steps, while nine of 0.01 s make 0.09 s and 4 steps with 0.01 s left over.
    for (int i = 0; i < c.frames; ++i) world.Step(c.dt);
    EXPECT_EQ(counter.steps, c.expectedSteps) << "dt " << c.dt << " x " << c.frames;
    // With frames of zero length no step runs, and lastDt keeps its initial 0.
    if (counter.steps > 0) {
      EXPECT_FLOAT_EQ(counter.lastDt, 0.02f);
    }
  }
}

TEST(World, RestartedFixedStepsFallOnTheFramesOfANewWorld) {
  // Frames of odd lengths leave part of a step behind; after the restart a run of 1/60 s frames
  // steps on the same frames as in a world that never saw them.
  World fresh;
  World used;
  FixedStepCounter& freshSteps = fresh.System<FixedStepCounter>();
  FixedStepCounter& usedSteps = used.System<FixedStepCounter>();
  used.Step(0.037f);
  used.Step(0.0125f);
  // 0.037 s gives one step and leaves 0.017; adding 0.0125 gives another and leaves 0.0095. Kept,
  // that rest would make the next 1/60 s frame reach 0.026 and step, where a new world waits for
  // its second frame.
  used.RestartFixedSteps();
  const int before = usedSteps.steps;
  for (int i = 0; i < 12; ++i) {
    fresh.Step(kDt);
    used.Step(kDt);
    EXPECT_EQ(usedSteps.steps - before, freshSteps.steps) << "frame " << i;
  }
}

TEST(World, InvalidFrameDurationIsAnErrorLineAndAFrameOfNoTime) {
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), -0.5f,
                       std::numeric_limits<float>::infinity()};
  for (float dt : bad) {
    World world;
    FixedStepCounter& counter = world.System<FixedStepCounter>();
    LogCapture log;
    world.Step(dt);
    EXPECT_EQ(log.ErrorCount(), 1) << dt;
    // The bad frame still counts as a frame, and the first one has number 0, so this value alone
    // does not show that the frame was skipped.
    EXPECT_EQ(world.time().frameCount, 0);
    EXPECT_EQ(world.time().time, 0.0);
    EXPECT_EQ(world.time().deltaTime, 0.0f);
    // The clock and the physics accumulator go on as if the bad frame had not been.
    for (int i = 0; i < 60; ++i) world.Step(kDt);
    // Sixty good frames make one second and 50 steps. A NaN or infinity that had reached the
    // accumulator or the clock would never leave the sum again.
    EXPECT_EQ(counter.steps, 50) << dt;
    EXPECT_NEAR(world.time().time, 1.0, 1e-5);
  }
}

TEST(World, StallDoesNotCarryOverIntoTheNextFrames) {
  World world;
  FixedStepCounter& counter = world.System<FixedStepCounter>();
  // Half a second is worth 25 steps. What the cap holds back is dropped, so the following 0.01 s,
  // half a step, adds none.
  world.Step(0.5f);
  world.Step(0.01f);
  EXPECT_EQ(counter.steps, World::kMaxFixedStepsPerFrame);
}

// Needs the counter, and makes it as it is made.
class CountingSystem : public WorldSystem {
 public:
  // Asks the world for another system while the world is still making this one, so System must
  // cope with being entered again from a constructor.
  explicit CountingSystem(World& world) : WorldSystem(world), counter(world.System<FixedStepCounter>()) {}
  FixedStepCounter& counter;
};

TEST(World, SystemIsMadeOnceOnFirstUse) {
  World world;
  // FindSystem looks without creating, so it returns null until System has been called.
  EXPECT_EQ(world.FindSystem<FixedStepCounter>(), nullptr);
  FixedStepCounter& counter = world.System<FixedStepCounter>();
  EXPECT_EQ(&world.System<FixedStepCounter>(), &counter);
  EXPECT_EQ(world.FindSystem<FixedStepCounter>(), &counter);
  // Systems belong to their world, so a new one starts with none, whatever other worlds hold.
  EXPECT_EQ(World().FindSystem<FixedStepCounter>(), nullptr);
}

TEST(World, SystemMadeWhileAnotherIsMadeIsOneOfEachAndStepsFirst) {
  World world;
  CountingSystem& counting = world.System<CountingSystem>();
  EXPECT_EQ(&counting.counter, world.FindSystem<FixedStepCounter>());
  EXPECT_EQ(&world.System<CountingSystem>(), &counting);
  world.Step(World::kFixedStep);
  // One fixed step, counted once: if the nested call had registered the counter twice, it would
  // have stepped twice.
  EXPECT_EQ(counting.counter.steps, 1);
}

}  // namespace
}  // namespace sky
