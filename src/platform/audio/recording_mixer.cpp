/*
 * Keeps a map of voices and counts their remaining seconds down in Advance. A voice counts as
 * playing exactly while it is in the map, so Stop and Advance both end it by erasing it, and later
 * calls with its id find nothing.
 */
#include "platform/audio/recording_mixer.h"

#include "platform/audio/audio_clip.h"

namespace sky {

VoiceId RecordingMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip) return 0;
  ++playCount_;
  lastClipName_ = clip->name();
  lastVolume_ = volume;
  history_.push_back(PlayRecord{clip->name(), volume, loop});
  if (history_.size() > kHistoryLength) history_.pop_front();
  // Ids count up from 1, which leaves 0 for a call without a clip.
  const VoiceId id = nextVoice_++;
  // Read before the clip is moved into the voice.
  const float duration = clip->duration();
  voices_[id] = Voice{std::move(clip), volume, loop, duration};
  return id;
}

void RecordingMixer::Stop(VoiceId voice) {
  voices_.erase(voice);
}

void RecordingMixer::SetVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = volume;
}

bool RecordingMixer::IsPlaying(VoiceId voice) const {
  return voices_.count(voice) > 0;
}

std::vector<RecordingMixer::PlayingVoice> RecordingMixer::playingVoices() const {
  std::vector<PlayingVoice> playing;
  playing.reserve(voices_.size());
  for (const auto& [id, v] : voices_) playing.push_back(PlayingVoice{id, v.clip, v.volume, v.loop});
  return playing;
}

float RecordingMixer::VolumeOf(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

void RecordingMixer::Advance(float seconds) {
  if (silenced_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    v.remaining -= seconds;
    // A 0.5 s clip advanced twice by 0.3 s ends on the second call; a looping one just runs below
    // zero.
    if (!v.loop && v.remaining <= 0.0f) {
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace sky
