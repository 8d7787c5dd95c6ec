#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace sky {

class AudioClip;

// The sums behind the device mixer, free of any device: a list of voices, each a clip with a read
// position, a volume and a loop flag, mixed into an interleaved float buffer at the device's rate.
// Clips of another rate are resampled by linear interpolation. Not thread-safe: the device mixer
// locks around every call.
class VoiceMixer {
 public:
  static constexpr size_t kMaxVoices = 64;

  explicit VoiceMixer(int deviceRate) : deviceRate_(deviceRate > 0 ? deviceRate : 48000) {
    // Play runs under the device lock: no reallocation there.
    voices_.reserve(kMaxVoices);
  }

  // 0 when the clip has no samples or every voice is taken (the oldest one-shot then makes room).
  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
  void Stop(VoiceId voice);
  void SetVolume(VoiceId voice, float volume);
  bool IsPlaying(VoiceId voice) const;
  size_t voiceCount() const { return voices_.size(); }

  // Writes `frames` frames of `channels` interleaved samples (the same sound in every channel),
  // clamped to -1..1; ended voices leave the list.
  void Mix(float* out, size_t frames, int channels);

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // in clip samples
    double step = 1.0;      // clip samples per device frame
    float volume = 1.0f;
    bool loop = false;
  };
  const Voice* Find(VoiceId id) const;

  int deviceRate_;
  std::vector<Voice> voices_;
  std::vector<float> scratch_;
  VoiceId next_ = 1;
};

}  // namespace sky
