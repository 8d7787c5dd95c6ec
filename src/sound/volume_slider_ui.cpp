/*
 * Ties a slider to one of two volumes. Opening connects the listener and shows the current volume,
 * each move goes through Apply to the component holding that volume, and closing stores the result
 * only if Apply ran.
 */
#include "sound/volume_slider_ui.h"

#include "city_data/preference_keys.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/ui/ui_slider.h"
#include "sound/music_player.h"
#include "sound/sound_manager.h"

namespace sky {

UISlider* VolumeSliderUI::Slider() const {
  if (UISlider* linked = slider.get()) return linked;
  return entity().Get<UISlider>();
}

void VolumeSliderUI::OnStartRunning() {
  // Bound as the window first opens, before the player can touch it.
  UISlider* s = Slider();
  if (!s) return;
  // Connected once per component: reopening the window must not add a second listener that applies
  // each move again.
  if (!bound_) {
    bound_ = true;
    s->SetMinValue(0.0f);
    s->SetMaxValue(1.0f);
    // A linked slider can outlive this component, so the listener holds a Ref and does nothing
    // once it is empty.
    Ref<VolumeSliderUI> self(this);
    s->onValueChanged.Connect([self](float value) {
      if (VolumeSliderUI* ui = self.get()) ui->Apply(value);
    });
  }
  // A notifying set would reach Apply and mark a change, so merely opening and closing the window
  // would write the preferences.
  s->SetValueWithoutNotify(Current());
}

float VolumeSliderUI::Current() const {
  if (kind == Kind::Music) {
    const MusicPlayer* music = MusicPlayer::Instance();
    return music ? music->volume : PreferenceKeys::kDefaultMusicVolume;
  }
  const SoundManager* sound = SoundManager::Instance();
  return sound ? sound->effectsVolume : PreferenceKeys::kDefaultEffectsVolume;
}

void VolumeSliderUI::Apply(float value) {
  if (kind == Kind::Music) {
    if (MusicPlayer* music = MusicPlayer::Instance()) music->SetVolume(value);
  } else if (SoundManager* sound = SoundManager::Instance()) {
    sound->SetEffectsVolume(value);
  }
  changed_ = true;
}

void VolumeSliderUI::OnStopRunning() {
  if (!changed_) return;
  changed_ = false;
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  prefs.SetFloat(kind == Kind::Music ? PreferenceKeys::kMusicVolume : PreferenceKeys::kEffectsVolume,
                 Current());
  prefs.Save();
}

}  // namespace sky
