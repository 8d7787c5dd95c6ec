#include "backend/sdl_audio_mixer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_output.h"
#include "platform/core/world.h"

namespace sky {
namespace {

// SDL's dummy audio driver: a device that takes the sound and plays it to nowhere, on any machine.
class SdlAudioMixerDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mixer = SdlAudioMixer::Open();
    if (!mixer) GTEST_SKIP() << "SDL has no dummy audio driver here";
  }
  std::unique_ptr<SdlAudioMixer> mixer;
  // Ten seconds of a quiet tone: still playing whenever the test looks.
  std::shared_ptr<const AudioClip> long_ =
      std::make_shared<const AudioClip>("hum", std::vector<float>(441000, 0.1f), 44100);
};

TEST_F(SdlAudioMixerDevice, VoicesPlayUntilStoppedAndOverlap) {
  const VoiceId a = mixer->Play(long_, 1.0f, false);
  const VoiceId b = mixer->Play(long_, 0.5f, true);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(mixer->IsPlaying(a));
  EXPECT_TRUE(mixer->IsPlaying(b));
  mixer->SetVolume(a, 0.2f);
  mixer->Stop(a);
  EXPECT_FALSE(mixer->IsPlaying(a));
  EXPECT_TRUE(mixer->IsPlaying(b));
  EXPECT_FALSE(mixer->IsPlaying(999));
  EXPECT_EQ(mixer->Play(nullptr, 1.0f, false), 0u);
}

TEST_F(SdlAudioMixerDevice, WorldPlaysThroughTheDeviceAndStillCountsTheClips) {
  World world;
  AudioOutput& output = world.System<AudioOutput>();
  output.SetMixer(std::move(mixer));
  EXPECT_EQ(output.recordingMixer(), nullptr);
  const VoiceId voice = output.Play(long_, 1.0f);
  EXPECT_TRUE(output.IsPlaying(voice));
  EXPECT_EQ(output.clipsPlayed(), 1);
  EXPECT_EQ(output.lastClip(), "hum");
}

}  // namespace
}  // namespace sky
