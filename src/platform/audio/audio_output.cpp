#include "platform/audio/audio_output.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/recording_mixer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sky {
namespace {

float Audible(float volume) {
  return volume > 0.0f ? volume : 0.0f;
}

}  // namespace

AudioOutput::AudioOutput(World& world) : WorldSystem(world), mixer_(std::make_unique<RecordingMixer>()) {}

AudioOutput::~AudioOutput() = default;

void AudioOutput::SetMixer(std::unique_ptr<AudioMixer> mixer) {
  mixer_ = mixer ? std::move(mixer) : std::make_unique<RecordingMixer>();
}

RecordingMixer* AudioOutput::recordingMixer() {
  return dynamic_cast<RecordingMixer*>(mixer_.get());
}

VoiceId AudioOutput::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip) {
    Log::Error("A sound was played without a clip.");
    return 0;
  }
  volume = Audible(volume);
  ++clipsPlayed_;
  lastClip_ = clip->name();
  lastVolume_ = volume;
  return mixer_->Play(std::move(clip), volume, loop);
}

void AudioOutput::Stop(VoiceId voice) {
  if (voice != 0) mixer_->Stop(voice);
}

void AudioOutput::SetVolume(VoiceId voice, float volume) {
  if (voice != 0) mixer_->SetVolume(voice, Audible(volume));
}

bool AudioOutput::IsPlaying(VoiceId voice) const {
  return voice != 0 && mixer_->IsPlaying(voice);
}

void AudioOutput::OnFrameEnd() {
  mixer_->Advance(world().time().unscaledDeltaTime);
}

}  // namespace sky
