/*
 * Checks when routines start, resume and stop, by letting them write "text@frame" notes into a
 * list that the tests compare. A routine runs at once up to its first wait, then resumes in the
 * world's routine step, which comes after the per-frame OnFrame calls. It belongs to the component
 * that started it, and stopping or destroying that owner ends it. Most expected frames follow from
 * one sum: the starting frame plus the wait in frames, where a start before the first step counts
 * as frame -1.
 */
#include "platform/core/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace sky {
namespace {

using ::testing::ElementsAre;
using Calls = std::vector<std::string>;

constexpr float kDt = 1.0f / 60.0f;

// Runs routines that note the frame they reach: "text@frame".
class Runner : public ComponentOf<Runner> {
 public:
  // The list is held by pointer, so tests declare it before the World and it outlives the runner.
  explicit Runner(Calls& calls) : calls_(&calls) {}

  // Lets a test act from inside a chosen frame, ahead of that frame's routine step.
  std::function<void(Runner&)> onUpdate;
  void OnFrame() override {
    if (onUpdate) onUpdate(*this);
  }

  // The frame count is -1 before the first step and 0 during it.
  void Note(const std::string& text) {
    calls_->push_back(text + "@" + std::to_string(world().time().frameCount));
  }

  // The text is taken by value, so it is kept in the coroutine's frame; a reference to a temporary
  // string would dangle after the first wait.
  Routine WaitThenNote(double seconds, std::string text) {
    Note(text + " begins");
    co_await WaitSeconds(seconds);
    Note(text);
  }

  // Never ends by itself. Its frame holds a share of the token, so the token's use count tells a
  // test whether the frame has been destroyed.
  Routine Repeat(double seconds, std::string text, std::shared_ptr<int> token) {
    for (;;) {
      co_await WaitSeconds(seconds);
      ++*token;
      Note(text);
    }
  }

  // Stopping does not cut off the routine that is running: it goes on to its next co_await and is
  // not resumed from there.
  Routine WaitThenStopAll(double seconds) {
    co_await WaitSeconds(seconds);
    Note("stopping");
    StopAllRoutines();
    Note("goes on to its next wait");
    co_await WaitSeconds(0.0);
    Note("never");
  }

  Routine WaitThenDestroyOwnObject(double seconds) {
    co_await WaitSeconds(seconds);
    // The object lives on until the end of the frame, so the note after this line can still use
    // the component.
    world().Destroy(entity());
    Note("destroyed");
    co_await WaitSeconds(0.0);
    Note("never");
  }

  Routine WaitThenStop(double seconds, Runner* other) {
    co_await WaitSeconds(seconds);
    Note("stops target");
    other->StopAllRoutines();
  }

  Routine StartsAnother() {
    co_await WaitSeconds(0.1);
    // The inner routine runs to its first wait inside this call, so "inner begins" is noted before
    // "outer".
    StartRoutine(WaitThenNote(0.1, "inner"));
    Note("outer");
  }

 private:
  Calls* calls_;
};

// Empties the list as it hands it over, so a later check sees only newer notes.
Calls Take(Calls& calls) {
  Calls out;
  out.swap(calls);
  return out;
}

Runner& AddRunner(World& world, Calls& calls, const std::string& name = "runner") {
  return world.Create(name).Add<Runner>(calls);
}

void StepFrames(World& world, int frames, float dt = kDt) {
  for (int i = 0; i < frames; ++i) world.Step(dt);
}

struct WaitCase {
  float dt;
  double wait;
  int startFrame;
  int expectedFrame;
};

// The wait is a lower bound measured in game time. At 0.1 s a frame, a 0.25 s wait from frame 0 is
// still short at frame 2 (0.2 s) and ends at frame 3. At 0.03 s, 0.5 s takes 17 frames (0.51 s),
// so a start in frame 1 ends in frame 18.
TEST(Routine, ResumesInTheFirstFrameWhoseGameTimeIsTheWaitLater) {
  const WaitCase cases[] = {
      {1.0f / 60.0f, 0.5, 0, 30},  // 0.5 s at 1/60 s
      {1.0f / 60.0f, 0.5, 7, 37},
      {1.0f / 60.0f, 0.1, 0, 6},
      {1.0f / 60.0f, 1.0 / 60.0, 3, 4},
      {1.0f / 60.0f, 1.5, 0, 90},
      {1.0f / 60.0f, 0.0, 2, 2},  // a zero wait resumes in the routine step of
                                  // the same frame
      {0.02f, 0.5, 0, 25},
      {0.1f, 0.25, 0, 3},  // not before the whole wait has passed
      {0.03f, 0.5, 1, 18},
  };
  for (const WaitCase& c : cases) {
    Calls calls;
    World world;
    Runner& runner = AddRunner(world, calls);
    runner.onUpdate = [&c](Runner& self) {
      if (self.world().time().frameCount == c.startFrame)
        self.StartRoutine(self.WaitThenNote(c.wait, "done"));
    };
    // The five extra frames would show a routine that resumed twice.
    StepFrames(world, c.expectedFrame + 5, c.dt);
    EXPECT_THAT(calls, ElementsAre("done begins@" + std::to_string(c.startFrame),
                                   "done@" + std::to_string(c.expectedFrame)))
        << "dt " << c.dt << " wait " << c.wait;
  }
}

TEST(Routine, RunsAtOnceUpToItsFirstWait) {
  Calls calls;
  World world;
  Runner& runner = AddRunner(world, calls);
  world.Step(kDt);
  // Started between steps, after frame 0, and the first note must be there without another step.
  runner.StartRoutine(runner.WaitThenNote(0.5, "done"));
  EXPECT_THAT(Take(calls), ElementsAre("done begins@0"));
  EXPECT_EQ(runner.PendingRoutines(), 1);
}

TEST(Routine, SeveralRunsOfOneRoutineArePendingAtOnce) {
  Calls calls;
  World world;
  Runner& runner = AddRunner(world, calls);
  runner.onUpdate = [](Runner& self) {
    // Starts one run in each of frames 0, 1 and 2; each waits 30 frames, giving 30, 31 and 32.
    if (self.world().time().frameCount < 3) self.StartRoutine(self.WaitThenNote(0.5, "run"));
  };
  StepFrames(world, 3);
  EXPECT_EQ(runner.PendingRoutines(), 3);
  Take(calls);
  StepFrames(world, 31);
  EXPECT_THAT(Take(calls), ElementsAre("run@30", "run@31", "run@32"));
  EXPECT_EQ(runner.PendingRoutines(), 0);
}

TEST(Routine, StopAllRoutinesStopsEveryPendingRun) {
  Calls calls;
  World world;
  Runner& runner = AddRunner(world, calls);
  auto token = std::make_shared<int>(0);
  runner.StartRoutine(runner.WaitThenNote(0.5, "a"));
  runner.StartRoutine(runner.WaitThenNote(0.2, "b"));
  runner.StartRoutine(runner.Repeat(0.1, "tick", token));
  StepFrames(world, 10);
  runner.StopAllRoutines();
  EXPECT_EQ(runner.PendingRoutines(), 0);
  EXPECT_EQ(token.use_count(), 1);  // the stopped routine's frame is gone
  StepFrames(world, 60);
  // Ten steps reach frame 9. The tick is due six frames after -1, at 5, and next at 11; "b" is due
  // at 11 and "a" at 29, so only one tick gets through.
  EXPECT_THAT(calls, ElementsAre("a begins@-1", "b begins@-1", "tick@5"));

  // The owner can start again afterwards.
  runner.StartRoutine(runner.WaitThenNote(0.0, "again"));
  world.Step(kDt);
  // Seventy steps have covered frames 0 to 69, and stopping earlier does not block a new start.
  EXPECT_EQ(calls.back(), "again@70");
}

TEST(Routine, StopAllRoutinesFromInsideARoutineStopsTheOthersAndItselfAtItsNextWait) {
  Calls calls;
  World world;
  Runner& runner = AddRunner(world, calls);
  runner.StartRoutine(runner.WaitThenNote(0.5, "pending"));
  runner.StartRoutine(runner.WaitThenStopAll(0.1));
  runner.StartRoutine(runner.WaitThenNote(0.5, "pending too"));
  StepFrames(world, 60);
  // The stopper acts at frame 5, long before the others are due at frame 29, and its own "never"
  // is missing as well.
  EXPECT_THAT(calls, ElementsAre("pending begins@-1", "pending too begins@-1", "stopping@5",
                                 "goes on to its next wait@5"));
  EXPECT_EQ(runner.PendingRoutines(), 0);
  EXPECT_EQ(world.routines().PendingCount(), 0);
}

TEST(Routine, StopAllRoutinesFromAnotherComponentStopsOnlyThatOwnersRuns) {
  Calls calls;
  World world;
  Runner& target = AddRunner(world, calls, "target");
  Runner& bystander = AddRunner(world, calls, "bystander");
  target.StartRoutine(target.WaitThenNote(0.5, "target"));
  bystander.StartRoutine(bystander.WaitThenNote(0.5, "bystander"));
  Runner& stopper = AddRunner(world, calls, "stopper");
  stopper.onUpdate = [&](Runner& self) {
    if (self.world().time().frameCount == 10) target.StopAllRoutines();
  };
  Take(calls);
  StepFrames(world, 60);
  // Both waits would end at frame 29, but the target was stopped at frame 10.
  EXPECT_THAT(calls, ElementsAre("bystander@29"));
}

TEST(Routine, StopAllRoutinesFromAnotherOwnersRoutineCancelsRunsDueLaterInTheSameFrame) {
  Calls calls;
  World world;
  Runner& target = AddRunner(world, calls, "target");
  Runner& stopper = AddRunner(world, calls, "stopper");
  auto token = std::make_shared<int>(0);
  // A zero wait reached during the routine step resumes in the next frame, not in the same one, so
  // this notes once per frame.
  target.StartRoutine(target.Repeat(0.0, "early", token));  // resumes before the stopper in a frame
  stopper.StartRoutine(stopper.WaitThenStop(0.05, &target));
  target.StartRoutine(target.WaitThenNote(0.05, "late"));  // due in the frame the stopper acts
  Take(calls);
  StepFrames(world, 10);
  // Waits of 0.05 s from frame -1 end at frame 2. There "early" runs first, then the stopper, and
  // "late", though due in that very frame, must be dropped before its turn.
  EXPECT_THAT(calls, ElementsAre("early@0", "early@1", "early@2", "stops target@2"));
  EXPECT_EQ(target.PendingRoutines(), 0);
  EXPECT_EQ(token.use_count(), 1);
}

TEST(Routine, DestroyingTheOwnerStopsItsRoutines) {
  Calls calls;
  World world;
  Runner& runner = AddRunner(world, calls);
  auto token = std::make_shared<int>(0);
  runner.StartRoutine(runner.WaitThenNote(0.5, "late"));
  runner.StartRoutine(runner.Repeat(1.0 / 60.0, "tick", token));
  // Destroyed in a per-frame step: the routine due in the same frame does not run for the doomed owner.
  Runner& killer = AddRunner(world, calls, "killer");
  killer.onUpdate = [&](Runner& self) {
    // OnFrame comes before the routine step, so the tick due in frame 3 is already cancelled.
    if (self.world().time().frameCount == 3) self.world().Destroy(*self.world().FindByName("runner"));
  };
  StepFrames(world, 60);
  EXPECT_THAT(calls, ElementsAre("late begins@-1", "tick@0", "tick@1", "tick@2"));
  EXPECT_EQ(world.routines().PendingCount(), 0);
  // The test's own share is the only one left, so the endless routine's frame was freed with its
  // owner.
  EXPECT_EQ(token.use_count(), 1);
}

TEST(Routine, RoutineThatDestroysItsOwnObjectEndsWithIt) {
  Calls calls;
  World world;
  Runner& runner = AddRunner(world, calls);
  Ref<Entity> link(runner.entity());
  runner.StartRoutine(runner.WaitThenDestroyOwnObject(1.0));
  StepFrames(world, 90);
  // One second is 60 frames, counted from -1. The object goes at the end of that frame, so the
  // last note is absent.
  EXPECT_THAT(calls, ElementsAre("destroyed@59"));
  EXPECT_FALSE(link);
  EXPECT_EQ(world.routines().PendingCount(), 0);
}

TEST(Routine, RoutineStartedInsideARoutineRunsOnItsOwn) {
  Calls calls;
  World world;
  Runner& runner = AddRunner(world, calls);
  runner.StartRoutine(runner.StartsAnother());
  StepFrames(world, 20);
  // The outer wait ends at frame 5; the inner one is counted from there and ends six frames later.
  EXPECT_THAT(calls, ElementsAre("inner begins@5", "outer@5", "inner@11"));
  EXPECT_EQ(runner.PendingRoutines(), 0);
}

TEST(Routine, EmptyRoutineIsIgnored) {
  Calls calls;
  World world;
  Runner& runner = AddRunner(world, calls);
  // A default Routine has no coroutine behind it, so nothing may become pending and the next step
  // must cope.
  runner.StartRoutine(Routine());
  EXPECT_EQ(runner.PendingRoutines(), 0);
  world.Step(kDt);
}

}  // namespace
}  // namespace sky
