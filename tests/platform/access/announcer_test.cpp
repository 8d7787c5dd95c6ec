/*
 * Tests how the Announcer gathers texts during a frame and passes them to a live region when the
 * frame ends. The fixture reads what the recording region received, so each test calls Say, steps
 * the world and compares the whole history. Other cases cover repeated texts, the joining of
 * sentences, the history's limit and a replaced region.
 */
#include "platform/access/announcer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/access/recording_live_region.h"
#include "platform/core/world.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnnouncerTest : public ::testing::Test {
 protected:
  AnnouncerTest() : announcer(world.System<Announcer>()) {}

  // Empty also when another region has taken over, since there is no recording region then.
  std::vector<std::string> Region() {
    const RecordingLiveRegion* region = announcer.recordingLiveRegion();
    return region ? std::vector<std::string>(region->history().begin(), region->history().end())
                  : std::vector<std::string>();
  }

  // Must be declared before `announcer`, which is bound to a system of this world during
  // construction.
  World world;
  Announcer& announcer;
};

TEST_F(AnnouncerTest, WhatOneFrameSaysGoesOutAtItsEndAsOneTextInOrder) {
  announcer.Say("Perfect! Block 4 of 12.");
  // The outer spaces are trimmed, and the two blank texts that follow add nothing. The frame
  // counts as one text said, although Say was called four times.
  announcer.Say("  Miss  ");
  announcer.Say("");
  announcer.Say(" \n ");
  EXPECT_TRUE(Region().empty()) << "nothing is said before the frame ends";
  world.Step(kFrame);
  EXPECT_EQ(Region(), std::vector<std::string>({"Perfect! Block 4 of 12. Miss"}));
  world.Step(kFrame);
  EXPECT_EQ(Region().size(), 1u) << "a frame that said nothing sends nothing";
  EXPECT_EQ(announcer.said(), 1);
}

TEST_F(AnnouncerTest, ATextSaidAgainWhileItIsTheLatestIsSaidOnce) {
  announcer.Say("Cell 2, 3");
  announcer.Say("Cell 2, 3");
  world.Step(kFrame);
  announcer.Say("Cell 2, 3");  // at once again: still the latest
  world.Step(kFrame);
  EXPECT_EQ(Region(), std::vector<std::string>({"Cell 2, 3"}));
  // Once the repeat time has passed, or another text came between, it is news again.
  for (int i = 0; i < static_cast<int>(Announcer::kRepeatSeconds * 60.0) + 1; ++i) world.Step(kFrame);
  announcer.Say("Cell 2, 3");
  world.Step(kFrame);
  announcer.Say("Cell 2, 4");
  world.Step(kFrame);
  announcer.Say("Cell 2, 3");
  world.Step(kFrame);
  EXPECT_EQ(Region(), std::vector<std::string>({"Cell 2, 3", "Cell 2, 3", "Cell 2, 4", "Cell 2, 3"}));
}

TEST_F(AnnouncerTest, SentencesAreJoinedWithAFullStopUnlessOneEndsThem) {
  const struct {
    const char* first;
    const char* second;
    const char* joined;
  } cases[] = {
      {"Result", "Quality 80%", "Result. Quality 80%"},
      {"Go to stage 2?", "Cost: 500", "Go to stage 2? Cost: 500"},
      {"Miss!", "2 lives left.", "Miss! 2 lives left."},
      {"Buttons:", "Yes", "Buttons: Yes"},
  };
  for (const auto& c : cases) {
    std::string text = c.first;
    // Appends in place. "Result" has no end mark and gets ". ", while a text ending in "?", "!" or
    // ":" gets just a space.
    Announcer::AppendSentence(text, c.second);
    EXPECT_EQ(text, c.joined);
  }
}

TEST_F(AnnouncerTest, TheHistoryKeepsTheLatestTextsAndAnotherRegionTakesOver) {
  // Five texts more than the history holds, numbered from 0, so blocks 0 to 4 drop out and "Block
  // 5" becomes the oldest.
  for (int i = 0; i < static_cast<int>(Announcer::kHistoryLength) + 5; ++i) {
    announcer.Say("Block " + std::to_string(i));
    world.Step(kFrame);
  }
  ASSERT_EQ(announcer.history().size(), Announcer::kHistoryLength);
  EXPECT_EQ(announcer.history().front(), "Block 5");
  EXPECT_EQ(announcer.history().back(), "Block " + std::to_string(Announcer::kHistoryLength + 4));

  struct Counting : LiveRegion {
    explicit Counting(int* count) : count_(count) {}
    void Announce(const std::string&) override { ++*count_; }
    int* count_;
  };
  int told = 0;
  announcer.SetLiveRegion(std::make_unique<Counting>(&told));
  EXPECT_EQ(announcer.recordingLiveRegion(), nullptr);
  announcer.Say("Welcome back");
  world.Step(kFrame);
  EXPECT_EQ(told, 1);
  // Null brings the recording region back. It also retires the counting region, which points at
  // the local `told`, before the test returns.
  announcer.SetLiveRegion(nullptr);
  EXPECT_NE(announcer.recordingLiveRegion(), nullptr);
}

}  // namespace
}  // namespace sky
