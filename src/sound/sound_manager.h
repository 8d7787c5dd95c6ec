#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/single_instance.h"

namespace sky {

class AudioClip;

// The game's one sound-effect player. It outlives scene changes, plays a random clip of one of two
// lists when the construction game reports a block pulled into line or a block touching the tower,
// plays any clip on request, and switches a group of additional sources on and off. Nothing of it is
// stored: every start of the game begins with the switch on.
class SoundManager : public ComponentOf<SoundManager>, public SingleInstance<SoundManager> {
 public:
  using Clip = std::shared_ptr<const AudioClip>;

  // Clips for a block that lands in line with the block below.
  std::vector<Clip> mergeSounds;
  // Clips for a falling block that touches the tower.
  std::vector<Clip> playsound;
  // Every clip of the manager plays through this source.
  Ref<AudioSource> audioSource;
  // Volume scale of both random sounds.
  float mergeSoundVolume = 0.7f;
  // Further sources the switch turns on and off.
  std::vector<Ref<AudioSource>> additionalAudioSources;
  bool isAdditionalSoundsEnabled = true;
  // The player's volume of the effects, 0 to 1 (the settings' slider; "EffectsVolume"): the level of
  // the manager's source and of every additional source.
  float effectsVolume = 1.0f;

  void OnCreate() override;
  void OnSetUp() override;

  void PlayRandomMergeSound();
  void PlayRandomPlaySound();
  void PlaySound(const Clip& clip, float volume);
  // Flips the switch, applies it and logs the new state.
  void ToggleAdditionalSounds();
  // Sets the switch and applies it, silently.
  void SetAdditionalSoundsEnabled(bool enabled);
  void SetEffectsVolume(float volume);

 private:
  void PlayRandomFrom(const std::vector<Clip>& clips);
  void ApplyAdditionalSounds();
};

}  // namespace sky
