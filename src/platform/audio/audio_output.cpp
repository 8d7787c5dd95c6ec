/*
 * Plays sounds through a replaceable mixer while callers keep voice ids that outlive the swap.
 * Play() shifts the mixer's id by idBase_, and the other voice calls translate back through
 * MixerVoice(). SetMixer() restarts a recording's voices in the new mixer and moves the base up.
 * The away state silences whichever mixer is current.
 */
#include "platform/audio/audio_output.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/recording_mixer.h"
#include "platform/core/away_state.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace sky {
namespace {

float Audible(float volume) {
  // NaN fails the comparison as well and becomes 0.
  return volume > 0.0f ? volume : 0.0f;
}

}  // namespace

AudioOutput::AudioOutput(World& world) : WorldSystem(world), mixer_(std::make_unique<RecordingMixer>()) {
  AwayState& away = world.System<AwayState>();
  // Read once here, as the handler below follows later changes.
  silenced_ = away.away();
  mixer_->SetSilenced(silenced_);
  // At once, not at the next frame: a hidden page runs no frames.
  away.changed.Connect([this](bool isAway) {
    silenced_ = isAway;
    mixer_->SetSilenced(isAway);
  });
}

AudioOutput::~AudioOutput() = default;

void AudioOutput::SetMixer(std::unique_ptr<AudioMixer> mixer) {
  std::unique_ptr<AudioMixer> next = mixer ? std::move(mixer) : std::make_unique<RecordingMixer>();
  std::map<VoiceId, VoiceId> handedOver;
  if (const RecordingMixer* recording = recordingMixer()) {
    // The recording's id of each voice it was handed, to ours.
    std::map<VoiceId, VoiceId> ours;
    // The old map and base are still needed to name the voices, and the old mixer to list them, so
    // all three are replaced only after the loop.
    for (const auto& [our, its] : handedOver_) ours[its] = our;
    for (const RecordingMixer::PlayingVoice& v : recording->playingVoices()) {
      const auto it = ours.find(v.id);
      const VoiceId our = it != ours.end() ? it->second : v.id + idBase_;
      // A voice the new mixer refuses (id 0) is left out and from then on counts as ended.
      if (const VoiceId id = next->Play(v.clip, v.volume, v.loop)) handedOver[our] = id;
    }
  }
  mixer_ = std::move(next);
  mixer_->SetSilenced(silenced_);
  handedOver_ = std::move(handedOver);
  // If 3 was the last id given out, voice 2 may live on as the new mixer's 1, and that mixer's
  // next voice, its 2, becomes 5.
  idBase_ = lastVoice_;
}

VoiceId AudioOutput::MixerVoice(VoiceId voice) const {
  // Ids above the base belong to the current mixer; older ones, and 0, are found only if handed
  // over.
  if (voice > idBase_) return voice - idBase_;
  const auto it = handedOver_.find(voice);
  return it == handedOver_.end() ? 0 : it->second;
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
  // Counted before the mixer answers, so a sound it refuses counts too.
  ++clipsPlayed_;
  lastClip_ = clip->name();
  lastVolume_ = volume;
  const VoiceId played = mixer_->Play(std::move(clip), volume, loop);
  // Adding the base to 0 could name an earlier voice.
  if (played == 0) return 0;
  lastVoice_ = std::max(lastVoice_, played + idBase_);
  return played + idBase_;
}

void AudioOutput::Stop(VoiceId voice) {
  if (const VoiceId its = MixerVoice(voice)) mixer_->Stop(its);
}

void AudioOutput::SetVolume(VoiceId voice, float volume) {
  if (const VoiceId its = MixerVoice(voice)) mixer_->SetVolume(its, Audible(volume));
}

bool AudioOutput::IsPlaying(VoiceId voice) const {
  const VoiceId its = MixerVoice(voice);
  return its != 0 && mixer_->IsPlaying(its);
}

void AudioOutput::OnFrameEnd() {
  mixer_->Advance(world().time().realDeltaTime);
}

}  // namespace sky
