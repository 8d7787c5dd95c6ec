/*
 * Checks that a NotCopied field starts empty in a copy while ordinary fields keep their values,
 * first through World::Copy on a component and then on the wrapper alone. Runner fills its wrapped
 * fields in set-up and in each frame, so a copy has to build them up again by its own steps.
 */
#include "platform/core/not_copied.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace sky {
namespace {

// Settings a copy takes over, and what it builds up while it runs, which a copy does not.
class Runner : public ComponentOf<Runner> {
 public:
  int speed = 3;
  std::string label = "runner";
  NotCopied<bool> bound_;
  NotCopied<int> steps_;
  NotCopied<std::vector<int>> seen_;
  NotCopied<std::shared_ptr<std::string>> loader_;
  NotCopied<std::function<void()>> onDone_;

  // Runs with the first world step, so a copy that has not been stepped yet has neither flag nor
  // loader.
  void OnSetUp() override {
    bound_ = true;
    loader_ = std::make_shared<std::string>(label);
  }
  void OnFrame() override {
    *steps_ += speed;
    seen_->push_back(*steps_);
  }
};

TEST(NotCopied, ACopyTakesTheSettingsAndStartsItsRunningStateAfresh) {
  World world;
  Entity& original = world.Create("original");
  Runner& runner = original.Add<Runner>();
  runner.speed = 5;
  runner.label = "first";
  // Set only so that the copy's empty function proves something.
  runner.onDone_ = [] {};
  world.Step(0.1f);
  world.Step(0.1f);
  ASSERT_TRUE(runner.bound_);
  // Two frames at speed 5.
  ASSERT_EQ(runner.steps_, 10);

  Entity& copy = world.Copy(original);
  const Runner& copied = *copy.Get<Runner>();
  EXPECT_EQ(copied.speed, 5);
  EXPECT_EQ(copied.label, "first");
  EXPECT_FALSE(copied.bound_) << "its set-up has not run yet";
  EXPECT_EQ(copied.steps_, 0);
  EXPECT_TRUE(copied.seen_->empty());
  EXPECT_FALSE(copied.loader_) << "the original's loader stays the original's";
  EXPECT_FALSE(copied.onDone_);

  world.Step(0.1f);
  ASSERT_TRUE(copied.loader_);
  // The star gives the held shared_ptr, so this compares pointers; the strings themselves are both
  // "first".
  EXPECT_NE(*copied.loader_, *runner.loader_) << "its own, made at its own set-up";
  // The copy counts from 0 and has run one frame, while the original goes from 10 to 15.
  EXPECT_EQ(copied.steps_, 5);
  EXPECT_EQ(runner.steps_, 15) << "the original runs on as it was";
  EXPECT_EQ(*runner.seen_, (std::vector<int>{5, 10, 15}));
}

TEST(NotCopied, ReadsWritesAndTestsLikeTheValueItHolds) {
  NotCopied<std::shared_ptr<std::string>> text;
  EXPECT_FALSE(text);
  text = std::make_shared<std::string>("abc");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->size(), 3u) << "-> reaches what a smart pointer points at";
  const std::shared_ptr<std::string>& held = text;
  // Binding the reference must reach the held pointer itself; a temporary copy would raise the
  // count to 2.
  EXPECT_EQ(held.use_count(), 1);

  NotCopied<int> count;
  count = 4;
  *count += 2;
  EXPECT_EQ(count, 6);
  const NotCopied<int> copy(count);
  EXPECT_EQ(copy, 0);
}

}  // namespace
}  // namespace sky
