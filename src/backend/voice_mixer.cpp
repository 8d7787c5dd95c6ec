/*
 * Keeps a list of playing voices and sums them into one mono buffer, which is then clamped and
 * copied to each output channel. Play appends a voice and returns the id that the other calls look
 * it up by; Mix advances the read positions and drops finished one-shots, so an id may stop
 * matching between calls.
 */
#include "backend/voice_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace sky {
namespace {

// NaN fails the comparison and becomes 0, like a negative volume.
float SafeVolume(float volume) {
  return volume > 0.0f ? std::min(volume, 4.0f) : 0.0f;
}

}  // namespace

VoiceId VoiceMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  if (!clip || clip->samples().empty()) return 0;
  if (voices_.size() >= kMaxVoices) {
    // New voices go to the end and erasing keeps the order, so the first one-shot found is the
    // oldest. Loops are never evicted.
    auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    if (oldest == voices_.end()) return 0;
    voices_.erase(oldest);
  }
  Voice v;
  v.id = next_++;
  // A 24000 Hz clip on a 48000 Hz device steps 0.5 samples a frame. The clip is read here before
  // it is moved away.
  v.step = static_cast<double>(clip->sampleRate()) / static_cast<double>(deviceRate_);
  v.clip = std::move(clip);
  v.volume = SafeVolume(volume);
  v.loop = loop;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

const VoiceMixer::Voice* VoiceMixer::Find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void VoiceMixer::Stop(VoiceId voice) {
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void VoiceMixer::SetVolume(VoiceId voice, float volume) {
  for (Voice& v : voices_)
    if (v.id == voice) v.volume = SafeVolume(volume);
}

bool VoiceMixer::IsPlaying(VoiceId voice) const {
  return voice != 0 && Find(voice) != nullptr;
}

void VoiceMixer::Mix(float* out, size_t frames, int channels) {
  const size_t outChannels = static_cast<size_t>(std::max(channels, 1));
  scratch_.assign(frames, 0.0f);
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.clip->samples();
    const double length = static_cast<double>(s.size());
    for (size_t f = 0; f < frames; ++f) {
      if (v.position >= length) {
        if (!v.loop) break;
        // Keeps the fraction, so the loop does not drift: position 10.5 in 10 samples becomes 0.5.
        // Play refuses empty clips, so length is not 0.
        v.position = std::fmod(v.position, length);
      }
      const size_t i = static_cast<size_t>(v.position);
      const float t = static_cast<float>(v.position - static_cast<double>(i));
      // The sample after the last is the first again for a loop, silence otherwise.
      const float next = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
      scratch_[f] += (s[i] + (next - s[i]) * t) * v.volume;
      v.position += v.step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    return !v.loop && v.position >= static_cast<double>(v.clip->samples().size());
  });
  for (size_t f = 0; f < frames; ++f) {
    // Clamped after the sum: two voices at 0.8 make 1.6, written as 1.
    const float sample = std::clamp(scratch_[f], -1.0f, 1.0f);
    for (size_t c = 0; c < outChannels; ++c) out[f * outChannels + c] = sample;
  }
}

}  // namespace sky
