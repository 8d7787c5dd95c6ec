/*
 * Starts voices on an output with a recording mixer and checks their volumes as hushes come and
 * go. The output remembers each voice's own volume while the mixer is held at zero.
 */
#include "platform/audio/audio_output.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/recording_mixer.h"
#include "platform/core/world.h"

namespace sky {
namespace {

// A constant signal at 1000 samples a second, so 10 s take just 10,000 samples.
std::shared_ptr<const AudioClip> Clip(const char* name, float seconds) {
  return std::make_shared<const AudioClip>(
      name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f), 1000);
}

TEST(AudioOutput, AHushSilencesEveryVoiceUntilItsLastReasonEndsAndThenEachHasItsOwnVolumeBack) {
  World world;
  AudioOutput& output = world.System<AudioOutput>();
  RecordingMixer& mixer = *output.recordingMixer();
  const VoiceId music = output.Play(Clip("music", 10.0f), 0.6f, /*loop=*/true);
  const VoiceId effect = output.Play(Clip("effect", 10.0f), 0.9f);

  output.SetHushed(AudioOutput::Hush::Away, true);
  // Hushes are separate reasons, not one switch, so two are set here to show that lifting one is
  // not enough.
  output.SetHushed(AudioOutput::Hush::Advertisement, true);
  EXPECT_TRUE(output.hushed());
  EXPECT_FLOAT_EQ(mixer.VolumeOf(music), 0.0f);
  EXPECT_FLOAT_EQ(mixer.VolumeOf(effect), 0.0f);
  // Changed and started while hushed: still unheard, and remembered.
  output.SetVolume(music, 0.3f);
  // A voice started during a hush still gets a valid id and begins at volume zero.
  const VoiceId later = output.Play(Clip("later", 10.0f), 0.5f);
  EXPECT_FLOAT_EQ(mixer.VolumeOf(music), 0.0f);
  EXPECT_FLOAT_EQ(mixer.VolumeOf(later), 0.0f);

  output.SetHushed(AudioOutput::Hush::Away, false);
  EXPECT_TRUE(output.hushedFor(AudioOutput::Hush::Advertisement));
  EXPECT_FLOAT_EQ(mixer.VolumeOf(effect), 0.0f);
  output.SetHushed(AudioOutput::Hush::Advertisement, false);
  EXPECT_FALSE(output.hushed());
  // Returns at 0.3, the volume set during the hush, and not at the 0.6 it started with.
  EXPECT_FLOAT_EQ(mixer.VolumeOf(music), 0.3f);
  EXPECT_FLOAT_EQ(mixer.VolumeOf(effect), 0.9f);
  EXPECT_FLOAT_EQ(mixer.VolumeOf(later), 0.5f);
}

}  // namespace
}  // namespace sky
