/*
 * Plays the two interface clips by way of the sound manager, looked up again for each sound; with
 * no manager, or its switch off, the call does nothing.
 */
#include "sound/ui_sounds.h"

#include "sound/sound_manager.h"

namespace sky {

void UiSounds::OnCreate() {
  ClaimInstance(*this, /*persistent=*/false);
}

void UiSounds::PlayClick() {
  Play(clickClip, clickVolume);
}

void UiSounds::PlayCoins() {
  Play(coinClip, coinVolume);
}

void UiSounds::Play(const std::shared_ptr<const AudioClip>& clip, float volume) {
  SoundManager* manager = SoundManager::Instance();
  if (!manager || !manager->isAdditionalSoundsEnabled) return;
  manager->PlaySound(clip, volume);
}

}  // namespace sky
