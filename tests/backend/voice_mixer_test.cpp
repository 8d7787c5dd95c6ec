/*
 * Plays short hand-made clips through a VoiceMixer and compares the mixed samples with sums worked
 * out by hand. Play returns an id for asking about, changing or stopping a voice, and Mix moves
 * the playing voices forward, so the order of the calls decides what a later Mix returns. No audio
 * device is involved.
 */
#include "backend/voice_mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace sky {
namespace {

// The default rate equals the mixers' rate, so one sample lasts one frame.
std::shared_ptr<const AudioClip> Clip(std::vector<float> samples, int rate = 48000) {
  return std::make_shared<const AudioClip>("clip", std::move(samples), rate);
}

// The buffer starts at 99, so a sample the mixer fails to write stands out instead of passing for
// silence.
std::vector<float> Mix(VoiceMixer& mixer, size_t frames, int channels = 1) {
  std::vector<float> out(frames * static_cast<size_t>(channels), 99.0f);
  mixer.Mix(out.data(), frames, channels);
  return out;
}

TEST(VoiceMixer, OverlappingVoicesAddUpAtTheirVolumes) {
  VoiceMixer mixer(48000);
  mixer.Play(Clip({0.5f, 0.5f, 0.5f}), 1.0f, false);
  mixer.Play(Clip({0.2f, -0.2f}), 0.5f, false);
  const std::vector<float> out = Mix(mixer, 4);
  // 0.5 * 1 + 0.2 * 0.5; the next frame is 0.5 - 0.1.
  EXPECT_FLOAT_EQ(out[0], 0.6f);
  EXPECT_FLOAT_EQ(out[1], 0.4f);
  EXPECT_FLOAT_EQ(out[2], 0.5f);
  EXPECT_FLOAT_EQ(out[3], 0.0f) << "both clips have ended: silence, not what the buffer held";
}

TEST(VoiceMixer, OneShotEndsAndLoopGoesRound) {
  VoiceMixer mixer(48000);
  const VoiceId once = mixer.Play(Clip({0.1f, 0.2f}), 1.0f, false);
  const VoiceId loop = mixer.Play(Clip({0.0f, 0.3f, 0.6f}), 1.0f, true);
  const std::vector<float> out = Mix(mixer, 7);
  // The loop restarts at frames 3 and 6; the one-shot adds to the first two frames.
  const float expected[] = {0.1f, 0.5f, 0.6f, 0.0f, 0.3f, 0.6f, 0.0f};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << "frame " << i;
  EXPECT_FALSE(mixer.IsPlaying(once));
  EXPECT_TRUE(mixer.IsPlaying(loop));
  EXPECT_EQ(mixer.voiceCount(), 1u);
  mixer.Stop(loop);
  EXPECT_FALSE(mixer.IsPlaying(loop));
  EXPECT_EQ(Mix(mixer, 2), std::vector<float>({0.0f, 0.0f}));
}

TEST(VoiceMixer, ClipOfHalfTheRateIsStretchedWithInterpolation) {
  VoiceMixer mixer(48000);
  mixer.Play(Clip({0.0f, 0.8f, 0.4f}, 24000), 1.0f, false);
  const std::vector<float> out = Mix(mixer, 7);
  // A frame moves half a sample: frame 1 is midway between 0 and 0.8, and frame 5 midway between
  // the last 0.4 and silence.
  const float expected[] = {0.0f, 0.4f, 0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << "frame " << i;
}

TEST(VoiceMixer, EveryChannelGetsTheSoundClampedToFullScale) {
  VoiceMixer mixer(48000);
  mixer.Play(Clip({0.9f, -0.9f}), 1.0f, false);
  mixer.Play(Clip({0.9f, -0.9f}), 1.0f, false);
  const std::vector<float> out = Mix(mixer, 2, 2);
  // The sum of 1.8 is held at 1, and both channels of a frame lie side by side.
  EXPECT_EQ(out, std::vector<float>({1.0f, 1.0f, -1.0f, -1.0f}));
}

TEST(VoiceMixer, VolumeChangesAndBadVolumesPlaySilent) {
  VoiceMixer mixer(48000);
  const VoiceId a = mixer.Play(Clip({0.5f, 0.5f}), 1.0f, false);
  mixer.Play(Clip({0.5f, 0.5f}), -3.0f, false);
  mixer.SetVolume(a, 0.5f);
  // Used as given, the volume of -3 would pull this to -1.25.
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.25f);
  mixer.SetVolume(a, std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(12345));
  EXPECT_FALSE(mixer.IsPlaying(0));
  // Id 0 stands for no voice.
  EXPECT_EQ(mixer.Play(Clip({}), 1.0f, false), 0u) << "an empty clip starts no voice";
  EXPECT_EQ(mixer.Play(nullptr, 1.0f, false), 0u);
}

TEST(VoiceMixer, FullVoiceListMakesRoomByDroppingTheOldestOneShot) {
  VoiceMixer mixer(48000);
  const VoiceId loop = mixer.Play(Clip({0.0f}), 1.0f, true);
  const VoiceId oldest = mixer.Play(Clip({0.0f}), 1.0f, false);
  // Starts at 2 for the voices already playing, so the list is exactly full. The loop is older
  // than the dropped one-shot and still stays.
  for (size_t i = 2; i < VoiceMixer::kMaxVoices; ++i) mixer.Play(Clip({0.0f}), 1.0f, false);
  const VoiceId newest = mixer.Play(Clip({0.0f}), 1.0f, false);
  EXPECT_NE(newest, 0u);
  EXPECT_EQ(mixer.voiceCount(), VoiceMixer::kMaxVoices);
  EXPECT_TRUE(mixer.IsPlaying(loop));
  EXPECT_FALSE(mixer.IsPlaying(oldest));
  EXPECT_TRUE(mixer.IsPlaying(newest));
}

}  // namespace
}  // namespace sky
