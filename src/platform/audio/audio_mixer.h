#pragma once

#include <cstdint>
#include <memory>

namespace sky {

class AudioClip;

// Names one playing sound of a mixer; 0 names none.
using VoiceId = uint64_t;

// What plays the sounds: the backend's device mixer, or the headless RecordingMixer. Each Play
// starts a voice of its own, so sounds overlap freely. The mixer keeps the clip alive while its
// voice plays. Volumes are factors of the recorded level (0 silent, 1 as recorded).
class AudioMixer {
 public:
  virtual ~AudioMixer() = default;

  // Starts the clip from its beginning; a looping voice plays until stopped.
  virtual VoiceId Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // False once the voice has ended or been stopped, and for ids the mixer does not know.
  virtual bool IsPlaying(VoiceId voice) const = 0;
  // Once a frame, with the real seconds that passed: for mixers that keep time themselves.
  virtual void Advance(float /*seconds*/) {}
  // Every voice falls silent at once and holds where it is (a paused device), until unsilenced: the
  // player is away from the game.
  virtual void SetSilenced(bool silenced) = 0;
};

}  // namespace sky
