/*
 * Sets and clears reasons for being away on a fresh World and reads their effect in three places:
 * the state's own flags and signal, the world's clock, and the audio output with its mixer. A
 * full-screen advertisement makes the game away but not hidden, which silences sound; a hidden
 * page also holds the clock.
 */
#include "platform/core/away_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/recording_mixer.h"
#include "platform/core/world.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Reason = AwayState::Reason;

TEST(AwayState, AnyReasonSilencesAndOnlyWhatHidesTheGameHoldsIt) {
  World world;
  AwayState& away = world.System<AwayState>();
  int changes = 0;
  away.changed.Connect([&changes](bool) { ++changes; });
  away.Set(Reason::FullScreenAd, true);
  EXPECT_TRUE(away.away());
  EXPECT_FALSE(away.hidden()) << "an advertisement covers the game but does not hide it";
  // The game is already away, so this call and the next turn on hidden() without firing the signal
  // again.
  away.Set(Reason::PageHidden, true);
  away.Set(Reason::FocusLost, true);
  EXPECT_TRUE(away.hidden());
  away.Set(Reason::PageHidden, false);
  EXPECT_TRUE(away.hidden()) << "the focus is still lost";
  away.Set(Reason::FocusLost, false);
  away.Set(Reason::FullScreenAd, false);
  EXPECT_FALSE(away.away());
  EXPECT_EQ(changes, 2) << "only the edges of away() are told";
  EXPECT_EQ(away.returns(), 1);
  away.Set(Reason::WindowMinimised, false);  // what does not hold, ended again
  EXPECT_EQ(changes, 2);
}

TEST(AwayState, WhileHiddenTheWorldsClockHolds) {
  World world;
  world.Step(kFrame);
  const double time = world.time().time;
  const double real = world.time().realSecondsSinceStart;
  world.System<AwayState>().Set(Reason::PageHidden, true);
  // Thirty steps of 0.1 s would be three seconds of play, yet neither time may move.
  for (int i = 0; i < 30; ++i) world.Step(0.1f);
  EXPECT_EQ(world.time().time, time);
  EXPECT_EQ(world.time().realSecondsSinceStart, real) << "no play time passes out of sight";
  EXPECT_EQ(world.time().deltaTime, 0.0f);
  world.System<AwayState>().Set(Reason::PageHidden, false);
  world.Step(kFrame);
  EXPECT_NEAR(world.time().time, time + kFrame, 1e-6);
}

TEST(AwayState, EveryVoiceFallsSilentAndHoldsUntilThePlayerIsBack) {
  World world;
  AudioOutput& audio = world.System<AudioOutput>();
  auto clip = std::make_shared<AudioClip>("Drone", std::vector<float>(48000, 0.1f), 48000);  // 1 s
  audio.Play(clip, 1.0f);
  const VoiceId music = audio.Play(clip, 0.5f, /*loop=*/true);
  const RecordingMixer* mixer = audio.recordingMixer();
  ASSERT_NE(mixer, nullptr);
  world.Step(0.5f);
  world.System<AwayState>().Set(Reason::FullScreenAd, true);
  EXPECT_TRUE(audio.silenced());
  EXPECT_TRUE(mixer->silenced()) << "at once, not at the next frame";
  // The clip lasts 1 s and has played for 0.5 s, so this further second would end the one-shot
  // voice if silenced voices kept running.
  for (int i = 0; i < 60; ++i) world.Step(kFrame);
  EXPECT_EQ(mixer->playingVoiceCount(), 2u) << "a silenced voice does not run down";
  // A mixer that comes while the player is away starts silenced too.
  audio.SetMixer(nullptr);
  EXPECT_TRUE(audio.recordingMixer()->silenced());
  world.System<AwayState>().Set(Reason::FullScreenAd, false);
  EXPECT_FALSE(audio.recordingMixer()->silenced());
  // The id was given out before the mixer was replaced and must still name the looping voice.
  EXPECT_TRUE(audio.IsPlaying(music));
}

}  // namespace
}  // namespace sky
