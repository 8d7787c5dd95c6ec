#pragma once

#include "platform/core/component.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"

namespace sky {

class UISlider;

// A settings slider for one of the player's two volumes, the music's or the effects': it shows the
// volume when its window opens, applies every move at once (so the player hears the change), and keeps
// the value in the preference store when the window closes ("MusicVolume", "EffectsVolume").
class VolumeSliderUI : public ComponentOf<VolumeSliderUI> {
 public:
  enum class Kind { Music, Effects };

  Kind kind = Kind::Music;
  // Unset: the slider on this object.
  Ref<UISlider> slider;

  VolumeSliderUI() = default;

  void OnStartRunning() override;
  void OnStopRunning() override;

  // The volume as the sound components hold it now.
  float Current() const;
  void Apply(float value);

 private:
  UISlider* Slider() const;

  NotCopied<bool> bound_;
  NotCopied<bool> changed_;
};

}  // namespace sky
