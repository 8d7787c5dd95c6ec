#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/core/component.h"
#include "platform/core/not_copied.h"

namespace sky {

class AudioClip;
class AudioOutput;

// A place sounds come from, with its own volume. PlayOneShot starts a clip that overlaps whatever
// the source already plays; Play starts the source's own clip (looping with `loop`), replacing the
// previous run of it. Every sound of the source plays at its volume scale times the source's
// volume, following later volume changes. A source that is disabled or on an inactive object is
// silent: it plays nothing new, and disabling it stops what it plays.
class AudioSource : public ComponentOf<AudioSource> {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool playOnEnable = false;  // start `clip` each time the source becomes enabled

  float volume() const { return volume_; }
  // Held in [0, 1].
  void SetVolume(float volume);
  // The player's level for this kind of sound (the settings' volumes), a factor over the source's own
  // volume: the scene sets how loud the source is, the player how loud its kind is. Held in [0, 1].
  float mixLevel() const { return mix_; }
  void SetMixLevel(float level);

  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
  void Play();
  // Stops every sound of the source.
  void Stop();
  // Whether `clip` (started by Play) is still playing.
  bool isPlaying() const;

  void OnStartRunning() override;
  void OnStopRunning() override { Stop(); }

 private:
  struct Voice {
    VoiceId id = 0;
    float scale = 1.0f;
  };
  AudioOutput* output() const;
  void Forget();
  void ApplyVolumes();
  float Heard() const { return volume_ * mix_; }

  float volume_ = 1.0f;
  float mix_ = 1.0f;
  NotCopied<Voice> main_;
  NotCopied<std::vector<Voice>> oneShots_;
};

}  // namespace sky
