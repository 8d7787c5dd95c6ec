#pragma once

#include <cstdint>
#include <memory>

#include "backend/voice_mixer.h"
#include "platform/audio/audio_mixer.h"

namespace sky {

// The mixer of the windowed game: an SDL audio device (48 kHz float, mono or stereo as the device
// gives) whose callback mixes the voices. Game-thread calls and the callback share the voice list
// under the device's lock.
class SdlAudioMixer : public AudioMixer {
 public:
  // Opens the default device; without a sound card, SDL's dummy driver (which plays to nowhere but
  // keeps time). Null, after one information line, when neither opens: the game then runs silent.
  static std::unique_ptr<SdlAudioMixer> Open();

  SdlAudioMixer(const SdlAudioMixer&) = delete;
  SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;
  ~SdlAudioMixer() override;

  VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsPlaying(VoiceId voice) const override;
  // Pauses the device: the voices hold where they are, and go on from there when it plays again.
  void SetSilenced(bool silenced) override;

 private:
  SdlAudioMixer() = default;
  // SDL's audio callback.
  static void Callback(void* userdata, uint8_t* stream, int bytes);

  uint32_t device_ = 0;  // SDL_AudioDeviceID
  int channels_ = 1;
  VoiceMixer voices_{48000};
};

}  // namespace sky
