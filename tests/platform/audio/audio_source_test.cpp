/*
 * Plays clips through an AudioSource and observes them at two levels: the AudioOutput, which
 * counts what was played, and the mixer behind it, which holds the voices. A source has one clip
 * of its own, restarted by Play, and can have overlapping one-shots besides; its volume scales
 * both. Time passes only through world.Step, so clip lengths are chosen against a number of
 * frames. The later tests exchange the mixer while sounds play, where counts and voice ids must
 * carry over.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/recording_mixer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Builds a clip of the wanted length at 1000 samples a second; 0.5 s is 500 samples.
std::shared_ptr<const AudioClip> Clip(const char* name, float seconds) {
  return std::make_shared<const AudioClip>(
      name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f), 1000);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest()
      : output(world.System<AudioOutput>()),
        mixer(*output.recordingMixer()),
        source(world.Create("Speaker").Add<AudioSource>()) {}

  // Declared first because the references below are initialised from it, in the order of
  // declaration.
  World world;
  AudioOutput& output;
  // Bound to the mixer that the output has at the start. After SetMixer a test has to ask the
  // output for the current one.
  RecordingMixer& mixer;
  AudioSource& source;
};

// The volume handed on is the product of both: 0.7 x 0.5 = 0.35, and with the default scale 1 x
// 0.5 = 0.5.
TEST_F(AudioSourceTest, AOneShotPlaysAtItsScaleTimesTheSourceVolume) {
  source.SetVolume(0.5f);
  source.PlayOneShot(Clip("merge_1", 0.3f), 0.7f);
  EXPECT_EQ(output.clipsPlayed(), 1);
  EXPECT_EQ(output.lastClip(), "merge_1");
  EXPECT_FLOAT_EQ(output.lastVolume(), 0.35f);
  EXPECT_EQ(mixer.playCount(), 1);
  EXPECT_EQ(mixer.lastClipName(), "merge_1");
  EXPECT_FLOAT_EQ(mixer.lastVolume(), 0.35f);
  source.PlayOneShot(Clip("touch", 0.3f));  // scale 1 by default
  EXPECT_FLOAT_EQ(output.lastVolume(), 0.5f);
  EXPECT_EQ(output.clipsPlayed(), 2);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheSourcesOwnClip) {
  source.clip = Clip("music", 1.0f);
  source.loop = true;
  source.Play();
  source.PlayOneShot(Clip("a", 0.5f));
  source.PlayOneShot(Clip("b", 0.5f));
  EXPECT_EQ(mixer.playingVoiceCount(), 3u);
  EXPECT_TRUE(source.isPlaying());
  // 40 frames are 0.67 s, past the end of both half-second one-shots.
  for (int i = 0; i < 40; ++i) world.Step(kFrame);  // two thirds of a second
  EXPECT_EQ(mixer.playingVoiceCount(), 1u) << "the one-shots ended, the loop goes on";
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(mixer.playingVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsTheSourcesClipAndANonLoopingOneEnds) {
  source.clip = Clip("jingle", 0.5f);
  source.Play();
  // The second call replaces the running voice instead of adding one, so a single voice remains.
  source.Play();
  EXPECT_EQ(mixer.playingVoiceCount(), 1u);
  // 31 frames are 0.52 s, just over the clip's half second.
  for (int i = 0; i < 31; ++i) world.Step(kFrame);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, VolumeIsHeldInRangeAndFollowedByPlayingSounds) {
  source.clip = Clip("music", 1.0f);
  source.loop = true;
  source.Play();
  source.PlayOneShot(Clip("a", 1.0f), 0.5f);
  // Held to 1, the top of the range; the -1 further down is held to 0 in the same way.
  source.SetVolume(2.0f);
  EXPECT_FLOAT_EQ(source.volume(), 1.0f);
  source.SetVolume(0.4f);
  const auto& plays = mixer.history();
  ASSERT_EQ(plays.size(), 2u);
  // Voice ids are handed out in order from 1 by the recording mixer.
  EXPECT_FLOAT_EQ(mixer.VolumeOf(1), 0.4f);
  // A playing one-shot keeps its own scale when the source's volume changes: 0.5 x 0.4 = 0.2.
  EXPECT_FLOAT_EQ(mixer.VolumeOf(2), 0.2f);
  source.SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(source.volume(), 0.0f);
}

// Of the five attempts only the first two count. The one-shot and Play made while disabled are
// ignored, as is the one-shot on an inactive entity, and enabling the source again does not bring
// back the stopped sounds.
TEST_F(AudioSourceTest, ADisabledOrHiddenSourceIsSilent) {
  source.clip = Clip("music", 1.0f);
  source.loop = true;
  source.Play();
  source.PlayOneShot(Clip("a", 1.0f));
  source.SetEnabled(false);
  EXPECT_EQ(mixer.playingVoiceCount(), 0u) << "disabling stops what it plays";
  source.PlayOneShot(Clip("b", 1.0f));
  source.Play();
  source.SetEnabled(true);
  source.entity().SetActive(false);
  source.PlayOneShot(Clip("c", 1.0f));
  EXPECT_EQ(output.clipsPlayed(), 2);
  EXPECT_EQ(output.lastClip(), "a");
}

TEST_F(AudioSourceTest, PlayOnEnableStartsTheClipEachTimeTheSourceWakes) {
  AudioSource& ambience = world.Create("Ambience").Add<AudioSource>();
  ambience.clip = Clip("wind", 2.0f);
  ambience.playOnEnable = true;
  // The flag was set after the component had been added, so it takes a switch off and on to give
  // the source a fresh enable.
  ambience.SetEnabled(false);
  ambience.SetEnabled(true);
  EXPECT_TRUE(ambience.isPlaying());
  EXPECT_EQ(output.lastClip(), "wind");
}

// One error for the null one-shot and one for Play on a source without a clip; neither may crash
// or count as played.
TEST_F(AudioSourceTest, MissingClipsAreErrorLinesAndPlayNothing) {
  LogCapture log;
  source.PlayOneShot(nullptr);
  source.Play();
  EXPECT_EQ(log.ErrorCount(), 2);
  EXPECT_EQ(output.clipsPlayed(), 0);
}

TEST_F(AudioSourceTest, RemovingTheSourceStopsItsSounds) {
  source.clip = Clip("music", 1.0f);
  source.loop = true;
  source.Play();
  world.Destroy(source.entity());
  world.Step(kFrame);
  EXPECT_EQ(mixer.playingVoiceCount(), 0u);
}

// A device mixer stand-in: the counts stay on the output whichever mixer plays.
class CountingMixer : public AudioMixer {
 public:
  // The counter belongs to the test and must outlive the mixer, because the output owns the mixer
  // and the test reads the count from outside.
  explicit CountingMixer(int* plays) : plays_(plays) {}
  // The running count doubles as the voice id, so ids start at 1 and do not repeat.
  VoiceId Play(std::shared_ptr<const AudioClip>, float, bool) override {
    return static_cast<VoiceId>(++*plays_);
  }
  void Stop(VoiceId) override {}
  void SetVolume(VoiceId, float) override {}
  bool IsPlaying(VoiceId) const override { return false; }
  void SetSilenced(bool) override {}

 private:
  int* plays_;
};

// recordingMixer() is null while a different kind of mixer is in place, and SetMixer(nullptr)
// brings a recording one back. The output keeps its own count and last clip, so they do not depend
// on the mixer.
TEST_F(AudioSourceTest, TheBackendsMixerTakesOverAndTheCountsStay) {
  int plays = 0;
  output.SetMixer(std::make_unique<CountingMixer>(&plays));
  EXPECT_EQ(output.recordingMixer(), nullptr);
  source.PlayOneShot(Clip("a", 0.1f), 0.5f);
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(output.clipsPlayed(), 1);
  EXPECT_EQ(output.lastClip(), "a");
  output.SetMixer(nullptr);
  EXPECT_NE(output.recordingMixer(), nullptr);
}

TEST_F(AudioSourceTest, TheRecordedVoicesGoOnInTheNextMixerUnderTheirIds) {
  // Sounds started before the device's mixer came: a one-shot already over, a hum, a quieted tune.
  AudioSource& other = world.Create("Other").Add<AudioSource>();
  // Ten milliseconds are shorter than one frame, so the click is over after the next Step and must
  // not be handed on.
  source.PlayOneShot(Clip("click", 0.01f));
  world.Step(kFrame);
  source.clip = Clip("hum", 1.0f);
  source.loop = true;
  source.Play();
  other.clip = Clip("tune", 1.0f);
  other.Play();
  // Changed after the start, so the handover has to pass on the present volume and not the one
  // given to Play.
  other.SetVolume(0.25f);
  const int played = output.clipsPlayed();

  output.SetMixer(std::make_unique<RecordingMixer>());
  RecordingMixer& next = *output.recordingMixer();
  ASSERT_NE(&next, &mixer);
  ASSERT_EQ(next.history().size(), 2u) << "what still played, in the order it started";
  EXPECT_EQ(next.history()[0].clip, "hum");
  EXPECT_TRUE(next.history()[0].loop);
  EXPECT_EQ(next.history()[1].clip, "tune");
  EXPECT_FLOAT_EQ(next.history()[1].volume, 0.25f);
  EXPECT_EQ(output.clipsPlayed(), played) << "a voice handed over is not played again";
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(other.isPlaying());

  // A new voice's id is none that was given out before: stopping the hum stops only the hum.
  source.PlayOneShot(Clip("coin", 1.0f));
  // With hum, tune and coin playing, only the tune may change. If the coin had been given an id
  // already in use, the wrong voice would follow the new volume.
  other.SetVolume(0.5f);
  for (const RecordingMixer::PlayingVoice& v : next.playingVoices())
    EXPECT_FLOAT_EQ(v.volume, v.clip->name() == "tune" ? 0.5f : 1.0f) << v.clip->name();
  // Ends the source's own hum and its coin one-shot together, which leaves the other source's tune
  // as the single voice.
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(other.isPlaying());
  EXPECT_EQ(next.playingVoiceCount(), 1u) << "the tune";

  // Handed over a second time (back to a fresh recording mixer), the tune still answers to its id.
  output.SetMixer(nullptr);
  EXPECT_TRUE(other.isPlaying());
  other.Stop();
  EXPECT_EQ(output.recordingMixer()->playingVoiceCount(), 0u);
}

// 22050 samples at 44100 a second last 0.5 s. A rate of zero would mean a division by zero, so the
// default rate takes its place with one error line, and 44100 samples then last one second.
TEST(AudioClip, DurationIsSamplesOverRateAndABadRateIsReplaced) {
  const AudioClip clip("tone", std::vector<float>(22050), 44100);
  EXPECT_FLOAT_EQ(clip.duration(), 0.5f);
  LogCapture log;
  const AudioClip bad("bad", std::vector<float>(44100), 0);
  EXPECT_EQ(bad.sampleRate(), AudioClip::kDefaultSampleRate);
  EXPECT_FLOAT_EQ(bad.duration(), 1.0f);
  EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
}  // namespace sky
