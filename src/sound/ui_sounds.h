#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/single_instance.h"

namespace sky {

class AudioClip;

// A scene's interface sounds: a click for its buttons and a coin sound when coins come in (a
// confirmed building, the welcome back). They play through the sound manager's source, and only
// while its switch of the additional sounds is on: the sound button silences them with the rest.
class UiSounds : public ComponentOf<UiSounds>, public SingleInstance<UiSounds> {
 public:
  std::shared_ptr<const AudioClip> clickClip;
  std::shared_ptr<const AudioClip> coinClip;
  float clickVolume = 0.45f;
  float coinVolume = 0.8f;

  void OnCreate() override;

  void PlayClick();
  void PlayCoins();

 private:
  void Play(const std::shared_ptr<const AudioClip>& clip, float volume);
};

}  // namespace sky
